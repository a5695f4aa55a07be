#pragma once
// Lays out decoded ESC/POS commands as printed paper, as a printer with automatic line
// feed off does: text waits in the line buffer until LF (or until the line is full),
// ESC ! / ESC E / ESC G change the character style, GS H / GS h / GS w shape barcodes,
// GS k prints an EAN-13, and a cut ends the receipt.
#include "devices/virtual-printer/escpos_command.h"
#include "devices/virtual-printer/receipt.h"

namespace posbench::vprinter {

class ReceiptLayout {
  public:
    // Feed of one line when nothing taller is on it (1/6 inch).
    static constexpr int kLineSpacing = 30;
    static constexpr int kHriGap = 4;

    // Applies one command. Returns true when it was a cut: the receipt is then ready
    // in TakeReceipt.
    bool Apply(const Command& command);

    // The receipt so far, with the pending line printed; starts a new one.
    Receipt TakeReceipt();

    const CharStyle& Style() const { return m_style; }
    // Whether anything has been printed on the current receipt.
    bool Empty() const { return m_receipt.lines.empty() && m_line.empty(); }

  private:
    void ResetModes();
    void PutChar(uint8_t code);
    void PrintLine();
    void Feed(int dots);
    void PrintBarcode(const Command& command);
    void AddLine(ReceiptLine line);

    Receipt m_receipt;
    std::vector<PlacedChar> m_line;
    int m_x = 0;
    CharStyle m_style;
    uint8_t m_hriPosition = 0;
    int m_barcodeHeight = 162;
    int m_moduleWidth = 3;
};

}  // namespace posbench::vprinter
