// The kernel32 side: our records converted to the system's and back, field by field.
#include "platform/comm/win32/kernel32_calls.h"

#include <cstring>

#include "platform/base/win32/windows_api.h"
#include "platform/comm/win32/network_handles.h"
#include "platform/comm/win32/system_comm_state.h"

namespace posbench::comm::win32 {
namespace {

SystemCommState g_systemState;
// GetCommState and SetCommState reach the system through this pointer, so that
// ScopedSystemCommState can put other calls in their place. The remaining functions call the
// system directly. Nothing guards the pointer against a change from another thread.
SystemCommState* g_state = &g_systemState;

::DCB ToSystem(const DCB& d) {
    ::DCB s;
    std::memset(&s, 0, sizeof s);
    // The system's own record size, not d.DCBlength, which need not describe this record.
    s.DCBlength = sizeof s;
    s.BaudRate = d.BaudRate;
    // The masks cut each value to the width of the system's bit-field: one bit for a flag, two for
    // fDtrControl and fRtsControl. A flag holding 3 thus arrives as 1.
    s.fBinary = d.fBinary & 1;
    s.fParity = d.fParity & 1;
    s.fOutxCtsFlow = d.fOutxCtsFlow & 1;
    s.fOutxDsrFlow = d.fOutxDsrFlow & 1;
    s.fDtrControl = d.fDtrControl & 3;
    s.fDsrSensitivity = d.fDsrSensitivity & 1;
    s.fTXContinueOnXoff = d.fTXContinueOnXoff & 1;
    s.fOutX = d.fOutX & 1;
    s.fInX = d.fInX & 1;
    s.fErrorChar = d.fErrorChar & 1;
    s.fNull = d.fNull & 1;
    s.fRtsControl = d.fRtsControl & 3;
    s.fAbortOnError = d.fAbortOnError & 1;
    // Seventeen bits: with the fifteen of the fields above they fill one 32-bit word.
    s.fDummy2 = d.fDummy2 & 0x1FFFF;
    s.wReserved = d.wReserved;
    s.XonLim = d.XonLim;
    s.XoffLim = d.XoffLim;
    s.ByteSize = d.ByteSize;
    s.Parity = d.Parity;
    s.StopBits = d.StopBits;
    s.XonChar = d.XonChar;
    s.XoffChar = d.XoffChar;
    s.ErrorChar = d.ErrorChar;
    s.EofChar = d.EofChar;
    s.EvtChar = d.EvtChar;
    s.wReserved1 = d.wReserved1;
    return s;
}

// DCBlength keeps the value of our own record: the logic never looks at it.
void FromSystem(const ::DCB& s, DCB& d) {
    d.BaudRate = s.BaudRate;
    d.fBinary = s.fBinary;
    d.fParity = s.fParity;
    d.fOutxCtsFlow = s.fOutxCtsFlow;
    d.fOutxDsrFlow = s.fOutxDsrFlow;
    d.fDtrControl = s.fDtrControl;
    d.fDsrSensitivity = s.fDsrSensitivity;
    d.fTXContinueOnXoff = s.fTXContinueOnXoff;
    d.fOutX = s.fOutX;
    d.fInX = s.fInX;
    d.fErrorChar = s.fErrorChar;
    d.fNull = s.fNull;
    d.fRtsControl = s.fRtsControl;
    d.fAbortOnError = s.fAbortOnError;
    d.fDummy2 = s.fDummy2;
    d.wReserved = s.wReserved;
    d.XonLim = s.XonLim;
    d.XoffLim = s.XoffLim;
    d.ByteSize = s.ByteSize;
    d.Parity = s.Parity;
    d.StopBits = s.StopBits;
    d.XonChar = s.XonChar;
    d.XoffChar = s.XoffChar;
    d.ErrorChar = s.ErrorChar;
    d.EofChar = s.EofChar;
    d.EvtChar = s.EvtChar;
    d.wReserved1 = s.wReserved1;
}

::COMMTIMEOUTS ToSystem(const COMMTIMEOUTS& t) {
    // Positional, in the order the system declares its fields. All five have the same type, so a
    // swapped pair would still compile and set the wrong time-out.
    return {t.ReadIntervalTimeout, t.ReadTotalTimeoutMultiplier, t.ReadTotalTimeoutConstant,
            t.WriteTotalTimeoutMultiplier, t.WriteTotalTimeoutConstant};
}

}  // namespace

BOOL SystemCommState::GetCommState(HANDLE handle, ::DCB* dcb) {
    // The leading :: reaches the system's function; without it the name would mean this member.
    return ::GetCommState(handle, dcb);
}

BOOL SystemCommState::SetCommState(HANDLE handle, ::DCB* dcb) {
    return ::SetCommState(handle, dcb);
}

// Keeps the address of calls, which therefore has to outlive this object. Scopes may nest,
// provided they end in reverse order, as each puts back the pointer it found.
ScopedSystemCommState::ScopedSystemCommState(SystemCommState& calls) : m_previous(g_state) {
    g_state = &calls;
}

ScopedSystemCommState::~ScopedSystemCommState() {
    g_state = m_previous;
}

void* CreateFileA(const char* name, uint32_t access, uint32_t shareMode, void* security,
                  uint32_t disposition, uint32_t flags, void* templateFile) {
    // The name is tested first, so the system never sees a network port's name. The access,
    // sharing and disposition arguments play no part for such a port.
    if (IsNetworkPortName(name)) return OpenNetworkPort(name);
    return ::CreateFileA(name, access, shareMode, static_cast<LPSECURITY_ATTRIBUTES>(security),
                         disposition, flags, templateFile);
}

int32_t CloseHandle(void* handle) {
    // A handle that CloseNetworkPort takes must not go on to the system's CloseHandle as well.
    if (CloseNetworkPort(handle)) return TRUE;
    return ::CloseHandle(handle);
}

int32_t ReadFile(void* handle, void* buffer, uint32_t count, uint32_t* read, void* overlapped) {
    if (const auto port = FindNetworkPort(handle)) return port->Read(buffer, count, read);
    // A local count is needed because DWORD is unsigned long here, so a uint32_t pointer does not
    // convert to the pointer the system wants. It starts at 0 and is handed over even when the
    // read fails.
    DWORD n = 0;
    BOOL ok = ::ReadFile(handle, buffer, count, &n, static_cast<LPOVERLAPPED>(overlapped));
    if (read != nullptr) *read = n;
    return ok;
}

int32_t WriteFile(void* handle, const void* buffer, uint32_t count, uint32_t* written,
                  void* overlapped) {
    if (const auto port = FindNetworkPort(handle)) return port->Write(buffer, count, written);
    DWORD n = 0;
    BOOL ok = ::WriteFile(handle, buffer, count, &n, static_cast<LPOVERLAPPED>(overlapped));
    // Stored whatever ok says, so the caller can see how much of count went out.
    if (written != nullptr) *written = n;
    return ok;
}

int32_t GetCommState(void* handle, DCB* dcb) {
    if (const auto port = FindNetworkPort(handle)) return port->GetState(dcb);
    ::DCB s;
    std::memset(&s, 0, sizeof s);
    s.DCBlength = sizeof s;
    // The system fills a local record, so a failure leaves the caller's dcb as it was. A null dcb
    // still succeeds if the system call does.
    if (!g_state->GetCommState(handle, &s)) return FALSE;
    if (dcb != nullptr) FromSystem(s, *dcb);
    return TRUE;
}

int32_t SetCommState(void* handle, const DCB* dcb) {
    // Comes before the port lookup because both branches below dereference dcb.
    if (dcb == nullptr) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (const auto port = FindNetworkPort(handle)) return port->SetState(*dcb);
    ::DCB s = ToSystem(*dcb);
    // The system's call takes a pointer it may write through; it gets the converted copy, not the
    // caller's const record.
    return g_state->SetCommState(handle, &s);
}

int32_t GetCommTimeouts(void* handle, COMMTIMEOUTS* timeouts) {
    if (const auto port = FindNetworkPort(handle)) {
        if (timeouts != nullptr) *timeouts = port->Timeouts();
        return TRUE;
    }
    ::COMMTIMEOUTS s{};
    if (!::GetCommTimeouts(handle, &s)) return FALSE;
    // As for a network port, a null timeouts is accepted and just skips the copy.
    if (timeouts != nullptr)
        *timeouts = {s.ReadIntervalTimeout, s.ReadTotalTimeoutMultiplier,
                     s.ReadTotalTimeoutConstant, s.WriteTotalTimeoutMultiplier,
                     s.WriteTotalTimeoutConstant};
    return TRUE;
}

int32_t SetCommTimeouts(void* handle, const COMMTIMEOUTS* timeouts) {
    if (timeouts == nullptr) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (const auto port = FindNetworkPort(handle)) {
        // SetTimeouts reports no result, so for a network port this call succeeds with any values.
        port->SetTimeouts(*timeouts);
        return TRUE;
    }
    ::COMMTIMEOUTS s = ToSystem(*timeouts);
    return ::SetCommTimeouts(handle, &s);
}

int32_t EscapeCommFunction(void* handle, uint32_t function) {
    if (const auto port = FindNetworkPort(handle)) return port->Escape(function);
    return ::EscapeCommFunction(handle, function);
}

uint32_t GetLastError() {
    return ::GetLastError();
}

void SetLastError(uint32_t code) {
    ::SetLastError(code);
}

uint32_t FormatMessageA(uint32_t flags, const void* source, uint32_t messageId, uint32_t languageId,
                        char* buffer, uint32_t size, void* arguments) {
    // A network port's failure is told in the words for the socket error behind it
    // ("refused", "timed out"), not those of the code the caller tests.
    if (messageId == ::GetLastError()) {
        // A cause of 0 means no socket error is known and messageId stays. The test above keeps an
        // older code from getting the latest failure's words: asked for 2 while the last error is
        // 5, the text is that of 2.
        if (const int cause = NetworkErrorBehind(messageId))
            messageId = static_cast<uint32_t>(cause);
    }
    return ::FormatMessageA(flags, source, messageId, languageId, buffer, size,
                            static_cast<va_list*>(arguments));
}

void* LocalFree(void* memory) {
    // Also releases the text that FormatMessageA allocates itself when its flags ask for that.
    return ::LocalFree(memory);
}

uint32_t QueryDosDeviceA(const char* device, char* buffer, uint32_t size) {
    return ::QueryDosDeviceA(device, buffer, size);
}

int32_t GetVersionExA(OSVERSIONINFOA* info) {
    if (info == nullptr) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ::OSVERSIONINFOA s;
    // Has to precede the size assignment, which it would otherwise wipe.
    std::memset(&s, 0, sizeof s);
    // The size the caller set says which record it has; ours has the layout of the
    // basic record, so only that size is accepted.
    s.dwOSVersionInfoSize = info->dwOSVersionInfoSize;
    // The basic record is 148 bytes; a caller that passes the extended one, 156 bytes, is refused
    // before the system is asked.
    if (info->dwOSVersionInfoSize != sizeof s) {
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // The caller's record is filled only after this succeeds, so on failure it keeps its contents.
    if (!::GetVersionExA(&s)) return FALSE;
#pragma GCC diagnostic pop
    info->dwMajorVersion = s.dwMajorVersion;
    info->dwMinorVersion = s.dwMinorVersion;
    info->dwBuildNumber = s.dwBuildNumber;
    info->dwPlatformId = s.dwPlatformId;
    // The length is that of our array, which must not exceed the system's 128 characters.
    std::memcpy(info->szCSDVersion, s.szCSDVersion, sizeof info->szCSDVersion);
    return TRUE;
}

}  // namespace posbench::comm::win32
