#include "devices/virtual-printer/printer_session.h"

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

PrinterSession::PrinterSession(std::string outDir, std::ostream* log)
    : m_outDir(std::move(outDir)), m_log(log) {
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

void PrinterSession::Handle(std::vector<Command>& commands) {
    for (Command& command : commands) {
        if (m_log) *m_log << FormatCommandLine(command) << '\n';
        const bool cut = m_layout.Apply(command);
        if (m_commands.size() < kMaxKeptCommands) m_commands.push_back(std::move(command));
        if (cut) EndReceipt("cut");
    }
    if (m_log) m_log->flush();
}

void PrinterSession::EndReceipt(const char* why) {
    const Receipt receipt = m_layout.TakeReceipt();
    m_receiptTexts.push_back(ReceiptText(receipt));
    if (m_outDir.empty()) return;
    const std::string base = m_outDir + "/receipt-" + std::to_string(m_receiptTexts.size());
    std::string error;
    const bool saved = SavePng(DrawReceipt(receipt, m_glyphs), base + ".png", &error);
    std::ofstream text(base + ".txt", std::ios::binary);
    text << m_receiptTexts.back();
    text.close();
    if (!m_log) return;
    if (!saved || !text) {
        *m_log << "error: " << (error.empty() ? "cannot write " + base + ".txt" : error) << '\n';
        return;
    }
    *m_log << "receipt " << m_receiptTexts.size() << " (" << why << "): " << base << ".png, "
           << base << ".txt\n";
}

}  // namespace posbench::vprinter
