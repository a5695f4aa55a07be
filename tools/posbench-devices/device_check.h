#pragma once
// One device checked as the tools would reach it: opened by name through the same calls
// (the namespace, local ports, network serial ports), given the tools' line settings, and
// asked only what tells its health: a scale the weight request, a printer the four
// real-time status questions. Nothing else is sent: no print, no cut, no drawer kick.
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/comm/comm.h"
#include "scale/weight_request.h"
#include "tools/posbench-devices/check_list.h"
#include "tools/posbench-devices/port_status.h"
#include "tools/posbench-devices/printer_status.h"
#include "tools/posbench-devices/scale_reading.h"

namespace posbench::devices {

using CheckClock = std::chrono::steady_clock;

enum class CheckResult {
    kOk,        // answered, and the answer says it works
    kFault,     // answered, and the answer says it cannot work (over capacity, paper out)
    kNoAnswer,  // opened, asked, and nothing came back within the read time-outs
    kGarbled,   // something came back, but not an answer the tools understand
    kBusy,      // another program holds it
    kNotFound,  // the name names no device, or nothing is there now
    kDenied,    // the user may not open it
    kTimedOut,  // the overall deadline passed first
    kError,     // any other failure, with the system's text
};

// "ok", "fault", "no-answer", "garbled", "busy", "not-found", "denied", "timed-out", "error".
const char* ResultName(CheckResult result);

struct CheckSettings {
    // A scale's line; a printer's is always the printer tool's.
    DWORD scaleBaud = scale::kScaleLineBaud;
    BYTE scaleDataBits = scale::kScaleLineDataBits;
    BYTE scaleParity = scale::kScaleLineParity;
    BYTE scaleStopBits = scale::kScaleLineStopBits;
    // A printer that gives no status answer fails too (many serial printers without
    // status wiring never answer, so by default it passes with "no status answer").
    bool strict = false;
};

struct DeviceReport {
    DeviceToCheck device;
    std::string target;  // what the name stands for; empty when it names nothing
    CheckResult result = CheckResult::kTimedOut;
    bool passed = false;
    std::string status;  // the decoded answer: "01.23 LB, ok", "offline, paper out"
    std::string detail;  // why it failed, in words, with the system's text
    std::int64_t milliseconds = 0;
    std::optional<ScaleReading> scale;
    std::optional<PrinterStatus> printer;
    std::array<std::optional<std::uint8_t>, 4> statusBytes;  // a printer's answers
    // A printer-class port's status byte (a USB printer, a parallel port), and what it says.
    std::optional<std::uint8_t> portStatusByte;
    std::optional<PortStatus> port;
};

// Bounds how many devices are being opened (connected, negotiated, set up) at the same
// moment: opening is the burst of work; a device waiting for its answer costs nothing.
// (A mutex and a condition, not std::counting_semaphore: the library's timed acquire
// sleeps in steps of tens of milliseconds while it waits.)
class OpenGate {
  public:
    explicit OpenGate(int opens) : m_free(opens) {}
    // False when the deadline came first.
    bool Enter(CheckClock::time_point deadline) {
        std::unique_lock<std::mutex> guard(m_lock);
        if (!m_freed.wait_until(guard, deadline, [&] { return m_free > 0; })) return false;
        --m_free;
        return true;
    }
    void Leave() {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            ++m_free;
        }
        m_freed.notify_one();
    }

  private:
    std::mutex m_lock;
    std::condition_variable m_freed;
    int m_free;
};

// Checks one device whose namespace entry points at target (empty for none), opening it
// through gate and ending its waits by deadline.
DeviceReport CheckDevice(const DeviceToCheck& device, const std::string& target,
                         const CheckSettings& settings, CheckClock::time_point deadline,
                         OpenGate& gate);

// A printer's wait for each status answer. A real-time answer leaves the printer within
// milliseconds, off-line or not; a second leaves room for a device server's round trip.
inline constexpr DWORD kStatusAnswerMs = 1000;

// Adds a printer-class port's status byte to a printer's report made from its answers:
// the status gains "port WORDS", and a port that says the printer cannot print fails it,
// also when the printer gave no status answer.
void ApplyPortStatus(DeviceReport& report, BYTE statusByte);

// Whether the result passes under the settings.
bool Passes(CheckResult result, DeviceKind kind, const CheckSettings& settings);

}  // namespace posbench::devices
