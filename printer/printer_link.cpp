#include "printer/printer_link.h"

#include <cstdio>
#include <string>

#include "platform/ui/message_box.h"
#include "printer/line_settings_report.h"
#include "printer/printer_device_calls.h"
#include "printer/printer_line.h"

namespace {
using posbench::printer::CurrentPrinterDeviceCalls;

constexpr char kOpenErrorCaption[] = "Open Port Last Error Message ";
constexpr char kCloseErrorCaption[] = "Last Error Message Closing Printer";
constexpr char kLineSettingsCaption[] = "SERIAL COMM DATA";
using posbench::printer::kWriteTimeoutConstantMs;
using posbench::printer::kWriteTimeoutPerByteMs;
}  // namespace

CPrinterLink::~CPrinterLink() {
    ReleaseErrorText();
}

BOOL CPrinterLink::OpenPort(const char* name) {
    auto& device = CurrentPrinterDeviceCalls();
    std::string path = "\\\\.\\";
    path += name != nullptr ? name : "";
    m_hPort = device.CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (m_hPort == INVALID_HANDLE_VALUE) {
        ReportSystemError(device.GetLastError(), kOpenErrorCaption, MB_ICONERROR);
        m_bOpen = 0;
        return 0;
    }

    // Failures to read or apply the settings go unnoticed: the port counts as open and
    // the report shows what was asked for.
    DCB dcb;
    device.GetCommState(m_hPort, &dcb);
    posbench::printer::ApplyPrinterLine(dcb);
    const std::string report = posbench::printer::FormatLineSettingsReport(dcb);
    device.SetCommState(m_hPort, &dcb);

    COMMTIMEOUTS timeouts{};
    timeouts.WriteTotalTimeoutMultiplier = kWriteTimeoutPerByteMs;
    timeouts.WriteTotalTimeoutConstant = kWriteTimeoutConstantMs;
    device.SetCommTimeouts(m_hPort, &timeouts);

    MessageBoxA(nullptr, report.c_str(), kLineSettingsCaption, MB_OK);
    m_bOpen = 1;
    return 1;
}

BOOL CPrinterLink::ClosePort() {
    if (!m_bOpen) return 1;
    if (m_hPort == INVALID_HANDLE_VALUE) return 1;
    auto& device = CurrentPrinterDeviceCalls();
    if (device.CloseHandle(m_hPort)) {
        m_hPort = INVALID_HANDLE_VALUE;
        m_bOpen = 0;
        m_bPortSelected = 0;
        return 1;
    }
    ReportSystemError(device.GetLastError(), kCloseErrorCaption, MB_ICONINFORMATION);
    return 0;
}

BOOL CPrinterLink::Write(const void* data, LONG length) {
    if (!IsOpen()) return 0;
    // A negative count would read far past the caller's buffer.
    if (length < 0 || (data == nullptr && length > 0)) return 0;
    const DWORD count = static_cast<DWORD>(length);
    if (!CurrentPrinterDeviceCalls().WriteFile(m_hPort, data, count, &m_dwBytesWritten, nullptr))
        return 0;
    // Fewer bytes than asked means the write timed out (a printer that is off holds CTS
    // low): that is a failure the operator must see.
    return m_dwBytesWritten == count ? 1 : 0;
}

void CPrinterLink::ReportSystemError(DWORD code, const char* caption, UINT icon) {
    ReleaseErrorText();
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM,
        nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<char*>(&text), 0, nullptr);
    if (length != 0 && text != nullptr) {
        m_pszErrorText = text;
        MessageBoxA(nullptr, m_pszErrorText, caption, icon);
        return;
    }
    if (text != nullptr) LocalFree(text);
    // The system has no text for this code: show the code itself.
    char fallback[48];
    std::snprintf(fallback, sizeof fallback, "Error %lu", static_cast<unsigned long>(code));
    MessageBoxA(nullptr, fallback, caption, icon);
}

void CPrinterLink::ReleaseErrorText() {
    if (m_pszErrorText == nullptr) return;
    LocalFree(m_pszErrorText);
    m_pszErrorText = nullptr;
}
