#pragma once
// What the virtual printer does with the bytes it reads: decodes them, writes one log
// line per command, lays the receipt out, and at every cut saves the receipt so far as
// DIR/receipt-N.png and DIR/receipt-N.txt (N from 1).
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "devices/virtual-printer/escpos_decoder.h"
#include "devices/virtual-printer/glyph_cache.h"
#include "devices/virtual-printer/receipt_layout.h"

namespace posbench::vprinter {

class PrinterSession {
  public:
    // An empty outDir keeps receipts in memory only (Receipts()).
    PrinterSession(std::string outDir, std::ostream* log);

    void Feed(const uint8_t* data, size_t size);
    // The line went quiet: logs an open text run.
    void Idle();
    // The stream ended: logs what is pending and saves a receipt that was not cut.
    void Finish();

    // Every receipt ended so far, as text.
    const std::vector<std::string>& Receipts() const { return m_receiptTexts; }
    const std::vector<Command>& Commands() const { return m_commands; }

  private:
    void Handle(std::vector<Command>& commands);
    void EndReceipt(const char* why);

    std::string m_outDir;
    std::ostream* m_log;
    EscPosDecoder m_decoder;
    ReceiptLayout m_layout;
    GlyphCache m_glyphs;
    std::vector<std::string> m_receiptTexts;
    std::vector<Command> m_commands;
};

}  // namespace posbench::vprinter
