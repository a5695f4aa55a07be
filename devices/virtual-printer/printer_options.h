#pragma once
// The command line of the virtual printer: virtual-printer NAME [options].
#include <cstdint>
#include <string>
#include <vector>

#include "devices/line/network_line_options.h"
#include "devices/virtual-printer/printer_state.h"

namespace posbench::vprinter {

// Where a network receipt printer takes its bytes raw, unless --tcp=PORT says otherwise.
inline constexpr std::uint16_t kRawTcpPrinterPort = 9100;

// The printer's own line, as --line writes it.
inline constexpr char kPrinterOwnLine[] = "115200,8,N,1,rtscts";

struct PrinterOptions {
    std::string name;
    std::string outDir = ".";
    bool offline = false;           // never reads (and, on a network line, keeps CTS low)
    long offlineAfter = -1;         // goes offline after reading this many bytes; -1 never
    long busyAfter = 0;             // goes busy after each this many bytes; 0 never
    int busyMs = 1000;              // for this long
    std::string model = "default";  // the paper and fonts (printer_model.h names them)
    double cutterGapMm = -1;        // head to cutter; below 0: the model's own
    PrinterState state;             // what its status answers report (--paper, --cover, --error)
    posbench::line::NetworkLineOptions network =
        posbench::line::NetworkLineDefaults(kPrinterOwnLine);
    bool tcp = false;  // --tcp: raw TCP on tcpPort, at network.listenAddress
    std::uint16_t tcpPort = kRawTcpPrinterPort;
};

extern const std::string kPrinterUsage;

// False with a reason for a line that cannot be used.
bool ParsePrinterOptions(const std::vector<std::string>& args, PrinterOptions& options,
                         std::string& error);

}  // namespace posbench::vprinter
