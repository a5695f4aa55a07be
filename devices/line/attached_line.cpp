// A terminal that exists (attached_tty.h): the device drops its RTS, the tool's CTS,
// while it does not read, and ends when the terminal hangs up.
#include "devices/line/attached_tty.h"
#include "devices/line/device_line.h"

namespace posbench::line {
namespace {

class AttachedLine : public DeviceLine {
  public:
    bool Open(const DeviceLineRequest& request, bool* notATerminal, std::string* error) {
        if (!m_tty.Open(request.network.attach, request.network.line, error)) {
            *notATerminal = m_tty.NotATerminal();
            return false;
        }
        // Open has raised RTS together with DTR, so a device that starts without reading must drop
        // it again here.
        if (!request.readingAtStart) m_tty.SetRts(false);
        return true;
    }

    int Fd() const override { return m_tty.Fd(); }
    void SetReading(bool reading) override { m_tty.SetRts(reading); }
    // No later connection can be announced on this line, so a hang-up is final; the descriptor
    // stays open until HangUp or Close.
    LineLoss Lost() override { return LineLoss::kLineGone; }
    void HangUp() override { m_tty.Close(); }
    void Close() override { m_tty.Close(); }
    const std::string& Target() const override { return m_tty.Path(); }
    bool Named() const override { return false; }
    std::string LineNote() const override { return m_tty.Notes(); }

  private:
    AttachedTty m_tty;
};

}  // namespace

std::unique_ptr<DeviceLine> OpenAttachedLine(const DeviceLineRequest& request, std::string* error) {
    auto line = std::make_unique<AttachedLine>();
    bool notATerminal = false;
    if (line->Open(request, &notATerminal, error)) return line;
    // A path that is held, refused or cannot be opened skips this and returns null with the reason
    // Open gave.
    if (notATerminal && request.printerGadget)
        return OpenPrinterGadgetLine(request.network.attach, error);
    return nullptr;
}

}  // namespace posbench::line
