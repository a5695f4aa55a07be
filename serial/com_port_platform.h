#pragma once
// The platform calls that port enumeration makes, gathered so that a test can replace
// them. The default set calls the real platform.
#include <functional>

#include "platform/comm/comm.h"

struct ComPortPlatform {
    std::function<BOOL(OSVERSIONINFOA*)> getVersionEx;
    std::function<DWORD(const char*, char*, DWORD)> queryDosDevice;
    std::function<HANDLE(const char*, DWORD, DWORD, void*, DWORD, DWORD, HANDLE)> createFile;
    std::function<DWORD()> getLastError;
    std::function<BOOL(HANDLE)> closeHandle;
};

ComPortPlatform RealComPortPlatform();
