/*
 * Carries bytes from the decoder through the paper layout to files. Feed(), Idle() and Finish()
 * each collect commands from the decoder and pass them to Handle(), which applies them in order,
 * logs them and answers status requests. A cut, or paper left over at Finish(), leads to
 * EndReceipt(), which takes the receipt from the layout and saves it. The log lines gathered since
 * the previous ticket go into the index with it.
 */
#include "devices/virtual-printer/printer_session.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "devices/virtual-printer/command_log.h"
#include "devices/virtual-printer/receipt_image.h"
#include "devices/virtual-printer/receipt_text.h"

namespace posbench::vprinter {
namespace {
// Commands kept for Commands(); the log has them all.
constexpr size_t kMaxKeptCommands = 100000;

bool WriteText(const std::string& path, const std::string& text, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written =
        file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Saved at once, because fclose may overwrite errno.
    const int why = errno;
    // Buffered data may reach the disk only at fclose, so a full disk can first show here. An
    // earlier write error keeps its own reason.
    if (file != nullptr && std::fclose(file) != 0 && written) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!written) *error = "cannot write " + path + ": " + std::strerror(why);
    return written;
}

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
    // Checked only after the pending commands are handled, since they may still print or cut.
    if (!m_layout.Empty()) EndReceipt("not cut");
}

void PrinterSession::Log(const std::string& line) {
    if (m_log) *m_log << line << '\n';
    // Holds at most kMaxLogLines + 1 lines, so a log that ran past the limit is still longer than
    // it.
    if (m_ticketLog.size() <= TicketIndex::kMaxLogLines) m_ticketLog.push_back(line);
}

void PrinterSession::Handle(std::vector<Command>& commands) {
    for (Command& command : commands) {
        std::string note;
        const bool cut = m_layout.Apply(command, &note);
        Log(FormatCommandLine(command) + (note.empty() ? "" : " (" + note + ")"));
        if (command.kind == CommandKind::kStatusRequest) AnswerStatus(command);
        // The move empties the command, so formatting and the status answer come first.
        if (m_commands.size() < kMaxKeptCommands) m_commands.push_back(std::move(command));
        // Comes after Log(), so the line of the cut itself belongs to the ticket it ends.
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
    // Stored before the file name is built, so the count gives the first receipt number 1.
    m_receiptTexts.push_back(ReceiptText(receipt));
    std::vector<std::string> ticketLog = std::move(m_ticketLog);
    m_ticketLog.clear();
    // Without a folder the text stays in memory and the ticket's log lines are dropped.
    if (m_outDir.empty()) return;
    const std::string name = "receipt-" + std::to_string(m_receiptTexts.size());
    const std::string base = m_outDir + "/" + name;
    // Each file is written even when one before failed; the first failure is logged.
    std::string errors[3];
    const bool saved = SavePng(DrawReceipt(receipt, m_glyphs), base + ".png", &errors[0]);
    const bool written = WriteText(base + ".txt", m_receiptTexts.back(), &errors[1]);
    const bool indexed = m_index.Add(name + ".png", why, ticketLog, &errors[2]);
    if (!m_log) return;
    if (!saved || !written || !indexed) {
        *m_log << "error: " << errors[!saved ? 0 : !written ? 1 : 2] << '\n';
        return;
    }
    *m_log << "receipt " << m_receiptTexts.size() << " (" << why << "): " << base << ".png, "
           << base << ".txt\n";
}

}  // namespace posbench::vprinter
