/*
 * Routes port enumeration's system calls through a replaceable object. Callers fetch it with
 * CurrentComPortCalls, which falls back to the system's while g_installed is null.
 */
#include "serial/com_port_platform.h"

namespace {
ComPortCalls g_systemCalls;
ComPortCalls* g_installed = nullptr;
}  // namespace

BOOL ComPortCalls::GetVersionEx(OSVERSIONINFOA* info) {
    return ::GetVersionExA(info);
}

DWORD ComPortCalls::QueryDosDevice(const char* device, char* buffer, DWORD size) {
    return ::QueryDosDeviceA(device, buffer, size);
}

HANDLE ComPortCalls::CreateFile(const char* path, DWORD access, DWORD shareMode, void* security,
                                DWORD disposition, DWORD flags, HANDLE templateFile) {
    return ::CreateFileA(path, access, shareMode, security, disposition, flags, templateFile);
}

DWORD ComPortCalls::GetLastError() {
    return ::GetLastError();
}

BOOL ComPortCalls::CloseHandle(HANDLE handle) {
    return ::CloseHandle(handle);
}

ComPortCalls& CurrentComPortCalls() {
    return g_installed != nullptr ? *g_installed : g_systemCalls;
}

// Stores the address, not a copy, so the calls object must outlive this scope.
ScopedComPortCalls::ScopedComPortCalls(ComPortCalls& calls) : m_previous(g_installed) {
    g_installed = &calls;
}

// Restoring the previous pointer lets scopes nest, provided they end in reverse order of creation.
ScopedComPortCalls::~ScopedComPortCalls() {
    g_installed = m_previous;
}
