/*
 * Takes one device from open to close and puts what happened into a DeviceReport. CheckDevice
 * opens it and sets its line while holding a place in the gate, then asks a scale for a weight or
 * a printer for its status, and closes the handle. The steps share the report: Fail stores a
 * result with its reason, and later steps read that result to decide whether to keep, extend or
 * replace it. For this reason the order of the steps matters, and passed is worked out last.
 */
#include "tools/posbench-devices/device_check.h"

#include <algorithm>

#include "printer/printer_line.h"
#include "scale/weight_request.h"
#include "serial/line_settings.h"
#include "serial/serial_port.h"
#include "tools/posbench-devices/device_access.h"

namespace posbench::devices {
namespace {

using Milliseconds = std::chrono::milliseconds;

std::string SystemText(DWORD code) {
    char* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call stores a pointer to its own buffer in text,
    // hence the cast and the LocalFree below. If it fails, text stays null and the caller gets
    // "error" and the number.
    FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string result = text != nullptr ? text : "error " + std::to_string(code);
    if (text != nullptr) LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
    return result;
}

// Milliseconds left before the deadline, at least 1 (a zero would mean "no time-out").
DWORD LeftMs(CheckClock::time_point deadline) {
    // The cast drops fractions: 0.7 ms left becomes 0 and is raised to 1, as is a negative count
    // once the deadline has passed.
    const auto left = std::chrono::duration_cast<Milliseconds>(deadline - CheckClock::now());
    return static_cast<DWORD>(std::max<std::int64_t>(left.count(), 1));
}

// Replaces whatever an earlier step stored in result and detail, but leaves status alone, so words
// already gathered from the device survive a failure.
void Fail(DeviceReport& report, CheckResult result, std::string detail) {
    report.result = result;
    report.detail = std::move(detail);
}

// A read that ended with nothing well before its time-out was ended by a hang-up.
constexpr Milliseconds kEndedEarly{50};

// Whether the device went away (an adapter pulled out, a server that closed the
// connection) during a read that ended with nothing: the read ended early, and the
// device refuses the question asked again. Says so in the system's words.
bool Gone(HANDLE handle, DeviceReport& report, CheckClock::time_point readStart,
          DWORD readTimeoutMs, const BYTE* question, DWORD size) {
    // With a time-out of 1000 ms, an empty read that took 950 ms or longer counts as plain
    // silence, and one that took 900 ms goes on to the probe. A time-out of 50 ms or less never
    // gets that far.
    if (CheckClock::now() - readStart + kEndedEarly >= Milliseconds(readTimeoutMs)) return false;
    DWORD moved = 0;
    // The question is sent again only to see whether the write is accepted; no caller reads an
    // answer to it.
    if (WriteFile(handle, question, size, &moved, nullptr)) return false;
    Fail(report, CheckResult::kError, "the device went away: " + SystemText(GetLastError()));
    return true;
}

// Opens the device by name as the tools do; on failure, says why in report.
HANDLE Open(DeviceReport& report) {
    const std::string path = "\\\\.\\" + report.device.name;
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return handle;
    // Fetched before anything else, since SystemText makes system calls that may change the last
    // error.
    const DWORD code = GetLastError();
    const std::string text = SystemText(code);
    // A network port's target is a URL (rfc2217://, tcp://); a local one a device node.
    const bool network = report.target.find("://") != std::string::npos;
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
        Fail(report, CheckResult::kNotFound, text);
    } else if (code == ERROR_ACCESS_DENIED && !network) {
        // The same code says "held" and "not allowed"; the device's own rights tell which.
        if (const auto problem = AccessProblem(report.target))
            Fail(report, CheckResult::kDenied, *problem);
        else
            Fail(report, CheckResult::kBusy, text + ": another program has it open");
    } else if (code == ERROR_ACCESS_DENIED) {
        // A network target has no device node whose rights could be looked up, so AccessProblem is
        // not asked here.
        Fail(report, CheckResult::kBusy, text + ": this program has it open already");
    } else if (code == ERROR_DEVICE_NOT_CONNECTED && network) {
        // A device server that serves one client at a time closes a second connection.
        Fail(report, CheckResult::kBusy,
             text + ": the device server closed the connection (another client has the port?)");
    } else {
        Fail(report, CheckResult::kError, "cannot open: " + text);
    }
    return INVALID_HANDLE_VALUE;
}

// Applies the line; false (with the reason in report) when the device does not take it.
template <typename Edit>
bool SetLine(HANDLE handle, DeviceReport& report, Edit edit) {
    // The current settings are read first, so that edit changes only the fields it touches. A
    // failure of either call ends in the same report, with the error of the call that failed.
    DCB dcb;
    if (GetCommState(handle, &dcb)) {
        edit(dcb);
        if (SetCommState(handle, &dcb)) return true;
    }
    Fail(report, CheckResult::kError,
         "the line settings were refused: " + SystemText(GetLastError()));
    return false;
}

// Parity and stop bits are cast without a check, so the settings must already hold the values of
// the serial enums.
bool SetScaleLine(HANDLE handle, DeviceReport& report, const CheckSettings& settings) {
    return SetLine(handle, report, [&](DCB& dcb) {
        serial::ApplyLineSettings(dcb, settings.scaleBaud,
                                  static_cast<Parity>(settings.scaleParity), settings.scaleDataBits,
                                  static_cast<StopBits>(settings.scaleStopBits), NoFlowControl);
    });
}

bool SetPrinterLine(HANDLE handle, DeviceReport& report) {
    return SetLine(handle, report, [](DCB& dcb) { printer::ApplyPrinterLine(dcb); });
}

// A port object around the handle that leaves it open: the caller closes it.
struct BorrowedPort : CSerialPort {
    explicit BorrowedPort(HANDLE handle) { m_hPort = handle; }
    // Runs before the CSerialPort destructor, which then finds no handle; CheckDevice closes the
    // real one, and Gone may still need it after a read.
    ~BorrowedPort() override { m_hPort = INVALID_HANDLE_VALUE; }
};

void AskScale(HANDLE handle, DeviceReport& report, CheckClock::time_point deadline) {
    BorrowedPort port(handle);
    // Comes before GetTimeouts, so that the time-outs read back, and perhaps shortened, are those
    // in force after the preparation.
    scale::PrepareWeightRequest(port);
    // The tools' read time-outs, cut short only by the overall deadline.
    COMMTIMEOUTS timeouts;
    port.GetTimeouts(timeouts);
    // cut also decides what silence means later. If the constant were 1000 ms with 400 ms left,
    // the read would get about 400 and silence would be kTimedOut; with 5000 ms left it would keep
    // 1000 and silence would be kNoAnswer.
    const bool cut = LeftMs(deadline) < timeouts.ReadTotalTimeoutConstant;
    if (cut) timeouts.ReadTotalTimeoutConstant = LeftMs(deadline);
    port.SetTimeouts(timeouts);
    for (const char c : std::string(scale::kWeightCommand)) {
        if (!scale::WriteRequestByte(port, static_cast<BYTE>(c))) {
            Fail(report, CheckResult::kError,
                 "the request could not be sent: " + SystemText(GetLastError()));
            return;
        }
    }
    BYTE reply[scale::kReplyReadBytes] = {};
    const CheckClock::time_point readStart = CheckClock::now();
    const DWORD got = scale::ReadWeightReply(port, reply);
    if (got == 0) {
        // The total time-out of a serial read is the multiplier times the bytes asked for, plus
        // the constant; Gone needs this sum to tell an early end from a full wait.
        const DWORD readTimeout = timeouts.ReadTotalTimeoutMultiplier * scale::kReplyReadBytes +
                                  timeouts.ReadTotalTimeoutConstant;
        const auto* request = reinterpret_cast<const BYTE*>(scale::kWeightCommand);
        // sizeof counts the closing NUL of the command, which the loop above did not send, so one
        // is taken off.
        if (Gone(handle, report, readStart, readTimeout, request, sizeof scale::kWeightCommand - 1))
            return;
        if (cut)
            Fail(report, CheckResult::kTimedOut, "no answer before the deadline");
        else
            Fail(report, CheckResult::kNoAnswer, "no answer to the weight request");
        return;
    }
    // The span covers only the got bytes that arrived, not the zeros filling the rest of reply.
    report.scale = ReadScaleReply(std::span<const std::uint8_t>(reply, got));
    const ScaleReading& reading = *report.scale;
    if (reading.status == ScaleStatus::None) {
        Fail(report, CheckResult::kGarbled, "not a weight reply:" + reading.shown);
        return;
    }
    // The parts are joined with separators only where something precedes them: weight "1.250",
    // unit "kg" and word "stable" would give "1.250 kg, stable", and the word alone just "stable".
    report.status = reading.weight;
    if (!reading.unit.empty()) report.status += (report.status.empty() ? "" : " ") + reading.unit;
    report.status += (report.status.empty() ? "" : ", ") + std::string(reading.StatusWord());
    if (reading.InError())
        Fail(report, CheckResult::kFault, std::string("the scale reports ") + reading.StatusWord());
}

// Asks the numbered questions one by one and stops at the first that brings no answer. A failed
// write or read returns at once without decoding; silence or a vanished device only breaks the
// loop, so that the answers already received are still decoded.
void AskPrinter(HANDLE handle, DeviceReport& report, CheckClock::time_point deadline) {
    for (int question = 1; question <= kStatusQuestions; ++question) {
        COMMTIMEOUTS timeouts{};
        // Taken once per question, so the time-outs set here and the later choice between
        // kTimedOut and kNoAnswer rest on the same figure.
        const DWORD left = LeftMs(deadline);
        timeouts.ReadTotalTimeoutConstant = std::min(kStatusAnswerMs, left);
        timeouts.WriteTotalTimeoutMultiplier = printer::kWriteTimeoutPerByteMs;
        timeouts.WriteTotalTimeoutConstant = std::min(printer::kWriteTimeoutConstantMs, left);
        SetCommTimeouts(handle, &timeouts);
        const BYTE ask[3] = {kStatusQuestionPrefix[0], kStatusQuestionPrefix[1],
                             static_cast<BYTE>(question)};
        DWORD moved = 0;
        // A write that succeeds but moves fewer than the three bytes counts as a failure too.
        if (!WriteFile(handle, ask, sizeof ask, &moved, nullptr) || moved != sizeof ask) {
            const DWORD code = GetLastError();
            if (code == ERROR_SEM_TIMEOUT)
                Fail(report, CheckResult::kError,
                     "the printer takes no data: the status question timed out (CTS low)");
            else
                Fail(report, CheckResult::kError, "cannot ask for the status: " + SystemText(code));
            return;
        }
        BYTE answer = 0;
        const CheckClock::time_point readStart = CheckClock::now();
        if (!ReadFile(handle, &answer, 1, &moved, nullptr)) {
            Fail(report, CheckResult::kError,
                 "cannot read the status: " + SystemText(GetLastError()));
            return;
        }
        // A read that times out succeeds with zero bytes, so silence shows in moved and not in the
        // return value.
        if (moved == 0) {
            if (Gone(handle, report, readStart, timeouts.ReadTotalTimeoutConstant, ask, sizeof ask))
                break;
            const bool cut = left < kStatusAnswerMs;
            if (cut) {
                Fail(report, CheckResult::kTimedOut, "no status answer before the deadline");
            } else {
                Fail(report, CheckResult::kNoAnswer,
                     question == 1 ? "no status answer"
                                   : "no status answer to DLE EOT " + std::to_string(question));
            }
            break;
        }
        // Questions count from 1 and the array from 0: the answer to question 2 goes to
        // statusBytes[1].
        report.statusBytes[static_cast<std::size_t>(question - 1)] = answer;
    }
    report.printer = DecodePrinterStatus(report.statusBytes);
    const PrinterStatus& status = *report.printer;
    // Zero means no malformed answer, as questions start at 1. A malformed one replaces the result
    // even if a later question had met silence.
    if (status.malformedQuestion != 0) {
        Fail(report, CheckResult::kGarbled,
             "not a status answer to DLE EOT " + std::to_string(status.malformedQuestion));
        return;
    }
    report.status = status.Words();
    // The result of the silence stands here even if the decoded answers show a fault; their words
    // still reach status.
    if (report.result != CheckResult::kOk) {  // a question went unanswered
        if (report.status.empty()) report.status = "no status answer";
        return;
    }
    if (status.fault) Fail(report, CheckResult::kFault, "the printer reports " + report.status);
}

// A printer-class port also tells its own status; any other port has none.
void AskPrinterAndPort(HANDLE handle, DeviceReport& report, CheckClock::time_point deadline) {
    // Must come first: ApplyPortStatus appends to the status and weighs the result that AskPrinter
    // leaves. The port is asked even when the printer's own answer failed.
    AskPrinter(handle, report, deadline);
    BYTE statusByte = 0;
    if (GetPrinterPortStatus(handle, &statusByte)) ApplyPortStatus(report, statusByte);
}

}  // namespace

void ApplyPortStatus(DeviceReport& report, BYTE statusByte) {
    PortStatus port;
    // Selected and no-error are good news when set, so a cleared bit means trouble; paper-empty is
    // the other way round. A byte with only the no-error bit set reads as offline, with paper and
    // without error.
    port.offline = (statusByte & PRINTER_PORT_SELECTED) == 0;
    port.paperOut = (statusByte & PRINTER_PORT_PAPER_EMPTY) != 0;
    port.error = (statusByte & PRINTER_PORT_NO_ERROR) == 0;
    report.portStatusByte = statusByte;
    report.port = port;
    const std::string words = port.Words();
    report.status += (report.status.empty() ? "port " : "; port ") + words;
    if (!port.Fault()) return;
    // A port fault overrides success or silence and is added to the detail of a fault already
    // found. Other results, such as kError or kTimedOut, keep their own reason, and the port shows
    // only in status.
    if (report.result == CheckResult::kOk || report.result == CheckResult::kNoAnswer) {
        Fail(report, CheckResult::kFault, "the printer port reports " + words);
    } else if (report.result == CheckResult::kFault) {
        report.detail += "; the printer port reports " + words;
    }
}

const char* ResultName(CheckResult result) {
    switch (result) {
        case CheckResult::kOk:
            return "ok";
        case CheckResult::kFault:
            return "fault";
        case CheckResult::kNoAnswer:
            return "no-answer";
        case CheckResult::kGarbled:
            return "garbled";
        case CheckResult::kBusy:
            return "busy";
        case CheckResult::kNotFound:
            return "not-found";
        case CheckResult::kDenied:
            return "denied";
        case CheckResult::kTimedOut:
            return "timed-out";
        case CheckResult::kError:
            // Leaves the switch to share the last return, which also covers a value outside the
            // enum.
            break;
    }
    return "error";
}

bool Passes(CheckResult result, DeviceKind kind, const CheckSettings& settings) {
    if (result == CheckResult::kOk) return true;
    // Silence is forgiven for a printer unless strict is set; a scale that does not answer fails
    // either way.
    return result == CheckResult::kNoAnswer && kind == DeviceKind::kPrinter && !settings.strict;
}

DeviceReport CheckDevice(const DeviceToCheck& device, const std::string& target,
                         const CheckSettings& settings, CheckClock::time_point deadline,
                         OpenGate& gate) {
    // Taken before the gate, so milliseconds includes the time spent waiting for a place.
    const CheckClock::time_point start = CheckClock::now();
    DeviceReport report;
    report.device = device;
    report.target = target;
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool lineSet = false;
    if (target.empty()) {
        Fail(report, CheckResult::kNotFound, device.name + " names no device");
    } else if (start >= deadline || !gate.Enter(deadline)) {
        Fail(report, CheckResult::kTimedOut, "not reached before the deadline");
    } else {
        handle = Open(report);
        if (handle != INVALID_HANDLE_VALUE) {
            // Set before the line is applied, because SetLine may replace it with kError, and
            // AskPrinter later takes anything but kOk as a question left unanswered.
            report.result = CheckResult::kOk;  // until a step says otherwise
            lineSet = device.kind == DeviceKind::kScale ? SetScaleLine(handle, report, settings)
                                                        : SetPrinterLine(handle, report);
        }
        // The place is given up before the device is asked, so slow answers do not keep other
        // devices from being opened.
        gate.Leave();
    }
    if (handle != INVALID_HANDLE_VALUE) {
        if (lineSet && device.kind == DeviceKind::kScale)
            AskScale(handle, report, deadline);
        else if (lineSet)
            AskPrinterAndPort(handle, report, deadline);
        // Reached for every handle that was opened, including one whose line settings were refused
        // and which was asked nothing.
        CloseHandle(handle);
    }
    // Only now is the result final, since the port status may still have turned kOk or kNoAnswer
    // into kFault.
    report.passed = Passes(report.result, device.kind, settings);
    report.milliseconds =
        std::chrono::duration_cast<Milliseconds>(CheckClock::now() - start).count();
    return report;
}

}  // namespace posbench::devices
