#include "devices/virtual-printer/printer_session.h"

#include <cstdio>
#include <fstream>
#include <utility>

#include "devices/virtual-printer/command_log.h"
#include "devices/virtual-printer/receipt_image.h"
#include "devices/virtual-printer/receipt_text.h"

namespace posbench::vprinter {
namespace {
// Commands kept for Commands(); the log has them all.
constexpr size_t kMaxKeptCommands = 100000;
}  // namespace

PrinterSession::PrinterSession(std::string outDir, std::ostream* log, const PrinterModel& model,
                               int cutterGapDots)
    : m_outDir(std::move(outDir)),
      m_log(log),
      m_layout(model, cutterGapDots),
      m_glyphs(model.fontAWidth, model.fontAHeight, model.fontBWidth, model.fontBHeight),
      m_index(m_outDir) {
    if (m_log && !m_glyphs.FontsLoaded())
        *m_log << "warning: DejaVu Sans Mono not found; characters are drawn as boxes\n";
}

void PrinterSession::Feed(const uint8_t* data, size_t size) {
    std::vector<Command> commands;
    m_decoder.Feed(data, size, commands);
    Handle(commands);
}

void PrinterSession::Idle() {
    std::vector<Command> commands;
    m_decoder.FlushText(commands);
    Handle(commands);
}

void PrinterSession::Finish() {
    std::vector<Command> commands;
    m_decoder.Finish(commands);
    Handle(commands);
    if (!m_layout.Empty()) EndReceipt("not cut");
}

void PrinterSession::Log(const std::string& line) {
    if (m_log) *m_log << line << '\n';
    if (m_ticketLog.size() <= TicketIndex::kMaxLogLines) m_ticketLog.push_back(line);
}

void PrinterSession::Handle(std::vector<Command>& commands) {
    for (Command& command : commands) {
        std::string note;
        const bool cut = m_layout.Apply(command, &note);
        Log(FormatCommandLine(command) + (note.empty() ? "" : " (" + note + ")"));
        if (command.kind == CommandKind::kStatusRequest) AnswerStatus(command);
        if (m_commands.size() < kMaxKeptCommands) m_commands.push_back(std::move(command));
        if (cut) EndReceipt("cut");
    }
    if (m_log) m_log->flush();
}

void PrinterSession::AnswerStatus(const Command& command) {
    // DLE EOT 1 to 4: printer, off-line cause, error cause, paper sensor.
    if (!m_reply || command.parameter < 1 || command.parameter > 4) return;
    const uint8_t answer = StatusAnswer(m_state, command.parameter);
    m_reply(&answer, 1);
    char line[40];
    std::snprintf(line, sizeof line, "        status byte %02X sent",
                  static_cast<unsigned>(answer));
    Log(line);
}

void PrinterSession::EndReceipt(const char* why) {
    const Receipt receipt = m_layout.TakeReceipt();
    m_receiptTexts.push_back(ReceiptText(receipt));
    std::vector<std::string> ticketLog = std::move(m_ticketLog);
    m_ticketLog.clear();
    if (m_outDir.empty()) return;
    const std::string name = "receipt-" + std::to_string(m_receiptTexts.size());
    const std::string base = m_outDir + "/" + name;
    std::string error;
    const bool saved = SavePng(DrawReceipt(receipt, m_glyphs), base + ".png", &error);
    std::ofstream text(base + ".txt", std::ios::binary);
    text << m_receiptTexts.back();
    text.close();
    const bool indexed = m_index.Add(name + ".png", why, ticketLog);
    if (!m_log) return;
    if (!saved || !text || !indexed) {
        *m_log << "error: "
               << (!error.empty() ? error
                   : !text        ? "cannot write " + base + ".txt"
                                  : "cannot write " + m_outDir + "/tickets.html")
               << '\n';
        return;
    }
    *m_log << "receipt " << m_receiptTexts.size() << " (" << why << "): " << base << ".png, "
           << base << ".txt\n";
}

}  // namespace posbench::vprinter
