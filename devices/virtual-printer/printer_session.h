#pragma once
// What the virtual printer does with the bytes it reads: decodes them, writes one log
// line per command, lays the paper out, answers status requests when the line can
// talk back, and at every cut saves the ticket as DIR/receipt-N.png and
// DIR/receipt-N.txt (N from 1) and rewrites DIR/tickets.html.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "devices/virtual-printer/escpos_decoder.h"
#include "devices/virtual-printer/glyph_cache.h"
#include "devices/virtual-printer/printer_model.h"
#include "devices/virtual-printer/printer_state.h"
#include "devices/virtual-printer/receipt_layout.h"
#include "devices/virtual-printer/ticket_index.h"

namespace posbench::vprinter {

class PrinterSession {
  public:
    // Bytes the printer sends back to the host.
    using Reply = std::function<void(const uint8_t* data, size_t size)>;

    // An empty outDir keeps receipts in memory only (Receipts()). A negative cutter gap
    // takes the model's own.
    PrinterSession(std::string outDir, std::ostream* log,
                   const PrinterModel& model = DefaultPrinterModel(), int cutterGapDots = -1);

    // Where status bytes go (DLE EOT); without one, requests are logged only.
    void SetReply(Reply reply) { m_reply = std::move(reply); }
    // What the status answers report (paper, cover, cutter); all well until set.
    void SetState(const PrinterState& state) { m_state = state; }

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
    void AnswerStatus(const Command& command);
    void EndReceipt(const char* why);
    void Log(const std::string& line);

    std::string m_outDir;
    std::ostream* m_log;
    EscPosDecoder m_decoder;
    ReceiptLayout m_layout;
    GlyphCache m_glyphs;
    TicketIndex m_index;
    Reply m_reply;
    PrinterState m_state;
    std::vector<std::string> m_receiptTexts;
    std::vector<std::string> m_ticketLog;  // since the last ticket, for the page
    std::vector<Command> m_commands;
};

}  // namespace posbench::vprinter
