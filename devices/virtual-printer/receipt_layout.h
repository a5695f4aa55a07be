#pragma once
// Lays out decoded ESC/POS commands as printed paper, as a printer in standard mode with
// automatic line feed off does: text waits in the line buffer until LF (or until the
// line is full, when it wraps), the mode commands change the characters, alignment,
// margins and spacing shape the line, GS k, GS ( k and the image commands print their
// blocks, and a cut ends the ticket at the cutter, which sits cutterGap dots up the
// paper from the head: what was printed below it goes on the next ticket.
#include <string>

#include "devices/virtual-printer/bit_image.h"
#include "devices/virtual-printer/escpos_command.h"
#include "devices/virtual-printer/printer_model.h"
#include "devices/virtual-printer/receipt.h"
#include "devices/virtual-printer/two_d_symbol.h"

namespace posbench::vprinter {

class ReceiptLayout {
  public:
    // Feed of one line when nothing taller is on it.
    static constexpr int kLineSpacing = 30;
    static constexpr int kHriGap = 4;

    explicit ReceiptLayout(const PrinterModel& model = DefaultPrinterModel(),
                           int cutterGapDots = -1);

    // Applies one command. Returns true when it was a cut: the ticket is then ready in
    // TakeReceipt. *note, when given, says what was not done.
    bool Apply(const Command& command, std::string* note = nullptr);

    // The ticket that the last cut ended, or at the end of the stream the paper so far
    // with the pending line printed; what lies beyond the cut stays for the next one.
    Receipt TakeReceipt();

    const CharStyle& Style() const { return m_style; }
    const PrinterModel& Model() const { return m_model; }
    int CutterGapDots() const { return m_cutterGap; }
    // Whether anything has been printed (not only fed) on the current ticket.
    bool Empty() const;

  private:
    void ResetModes();
    void PutChar(uint8_t code);
    void PutImage(Bitmap bitmap);
    int LineLeft() const;
    int LineRight() const;
    int AlignedLeft(int width) const;
    void PrintLine(int feedDots = -1);
    void Feed(int dots);
    void PrintBarcode(const Command& command, std::string* note);
    void PrintBlock(Bitmap bitmap);
    void Tab();
    void Cut(int feedDots);
    void AddLine(ReceiptLine line);

    PrinterModel m_model;
    int m_cutterGap = 0;
    Receipt m_receipt;
    Receipt m_nextTicket;  // what lies beyond the last cut
    bool m_cutPending = false;
    std::vector<PlacedChar> m_line;
    std::vector<PlacedImage> m_lineImages;
    int m_x = 0;  // from the line's left edge
    CharStyle m_style;
    uint8_t m_codePage = 0;
    uint8_t m_align = 0;  // 0 left, 1 centre, 2 right
    bool m_upsideDown = false;
    int m_charSpacing = 0;
    int m_lineSpacing = kLineSpacing;
    int m_leftMargin = 0;
    int m_areaWidth = 0;
    std::vector<int> m_tabStops;  // in characters
    uint8_t m_hriPosition = 0;
    bool m_hriFontB = false;
    int m_barcodeHeight = 162;
    int m_moduleWidth = 3;
    TwoDSymbols m_symbols;
    BufferGraphics m_graphics;
};

}  // namespace posbench::vprinter
