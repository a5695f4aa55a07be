#pragma once
// GS ( k: the QR code and PDF417 functions. The printer keeps the settings and the
// stored data of each symbol; the print function draws the stored QR code (with
// libqrencode). PDF417 is stored and described, not drawn.
#include <optional>
#include <string>

#include "devices/virtual-printer/escpos_command.h"
#include "devices/virtual-printer/receipt.h"

namespace posbench::vprinter {

class TwoDSymbols {
  public:
    // Takes one GS ( k command. Returns the QR code to print when it was the QR print
    // function and the stored data encodes; sets *note when something was not done.
    std::optional<Bitmap> Apply(const Command& command, std::string* note);
    void Reset() { *this = TwoDSymbols{}; }

  private:
    int m_qrModuleDots = 3;
    char m_qrLevel = 'L';
    std::string m_qrData;
    std::string m_pdf417Data;
};

// What a GS ( k command does, for the log: "QR code: store 22 bytes".
std::string DescribeSymbolCommand(const Command& command);

}  // namespace posbench::vprinter
