// The serial calls of platform/comm/comm.h on Windows: the system's own, with its codes
// and texts, and no device namespace (\\.\COMn is the system's device).
#include "platform/comm/comm.h"
#include "platform/comm/win32/kernel32_calls.h"

namespace k32 = posbench::comm::win32;

// The k32 qualifier matters in all these forwards: an unqualified call would find the global
// function itself and recurse. A network port's name is also accepted here, and the handle it
// yields has to come back through these functions, which tell it from a system handle.
HANDLE CreateFileA(const char* name, DWORD access, DWORD shareMode, void* security,
                   DWORD disposition, DWORD flags, HANDLE templateFile) {
    return k32::CreateFileA(name, access, shareMode, security, disposition, flags, templateFile);
}
BOOL CloseHandle(HANDLE handle) {
    return k32::CloseHandle(handle);
}
BOOL ReadFile(HANDLE handle, void* buffer, DWORD count, DWORD* read, void* overlapped) {
    return k32::ReadFile(handle, buffer, count, read, overlapped);
}
BOOL WriteFile(HANDLE handle, const void* buffer, DWORD count, DWORD* written, void* overlapped) {
    return k32::WriteFile(handle, buffer, count, written, overlapped);
}
BOOL GetCommState(HANDLE handle, DCB* dcb) {
    return k32::GetCommState(handle, dcb);
}
// The layer below takes the record as const, so the caller's dcb comes back unchanged.
BOOL SetCommState(HANDLE handle, DCB* dcb) {
    return k32::SetCommState(handle, dcb);
}
BOOL GetCommTimeouts(HANDLE handle, COMMTIMEOUTS* timeouts) {
    return k32::GetCommTimeouts(handle, timeouts);
}
BOOL SetCommTimeouts(HANDLE handle, COMMTIMEOUTS* timeouts) {
    return k32::SetCommTimeouts(handle, timeouts);
}
BOOL EscapeCommFunction(HANDLE handle, DWORD function) {
    return k32::EscapeCommFunction(handle, function);
}
DWORD GetLastError() {
    return k32::GetLastError();
}
void SetLastError(DWORD code) {
    k32::SetLastError(code);
}
// Call this before anything else can change the last error: the text for a network port's failure
// is chosen only while messageId still equals it.
DWORD FormatMessageA(DWORD flags, const void* source, DWORD messageId, DWORD languageId,
                     char* buffer, DWORD size, void* arguments) {
    return k32::FormatMessageA(flags, source, messageId, languageId, buffer, size, arguments);
}
HLOCAL LocalFree(HLOCAL memory) {
    return k32::LocalFree(memory);
}
DWORD QueryDosDeviceA(const char* device, char* buffer, DWORD size) {
    return k32::QueryDosDeviceA(device, buffer, size);
}
// The caller has to set the record's size field first; another size than the basic record's is
// refused.
BOOL GetVersionExA(OSVERSIONINFOA* info) {
    return k32::GetVersionExA(info);
}
// Windows reaches printer-class devices through its printing system, not as ports.
BOOL GetPrinterPortStatus(HANDLE, BYTE*) {
    // The status byte is left unwritten, so a caller may read it only after TRUE.
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}
