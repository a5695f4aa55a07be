// print_stream MODEL FILE OUTDIR: feeds the bytes of FILE to the virtual printer acting
// as MODEL, with its tickets and tickets.html in OUTDIR and its log in OUTDIR/log.txt.
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "devices/virtual-printer/printer_session.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: print_stream MODEL FILE OUTDIR\n";
        return 2;
    }
    const auto model = posbench::vprinter::FindPrinterModel(argv[1]);
    std::ifstream in(argv[2], std::ios::binary);
    if (!model || !in) {
        std::cerr << "print_stream: no model " << argv[1] << " or no file " << argv[2] << "\n";
        return 2;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::ofstream log(std::string(argv[3]) + "/log.txt");
    posbench::vprinter::PrinterSession session(argv[3], &log, *model);
    session.Feed(bytes.data(), bytes.size());
    session.Finish();
    return log ? 0 : 1;
}
