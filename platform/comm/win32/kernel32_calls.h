#pragma once
// The kernel32 calls behind platform/comm/comm.h, with plain types and our own records,
// so that the sources on each side include only one of windows.h and comm.h.
#include <cstdint>

#include "platform/comm/comm_records.h"

namespace posbench::comm::win32 {

void* CreateFileA(const char* name, uint32_t access, uint32_t shareMode, void* security,
                  uint32_t disposition, uint32_t flags, void* templateFile);
int32_t CloseHandle(void* handle);
int32_t ReadFile(void* handle, void* buffer, uint32_t count, uint32_t* read, void* overlapped);
int32_t WriteFile(void* handle, const void* buffer, uint32_t count, uint32_t* written,
                  void* overlapped);
int32_t GetCommState(void* handle, DCB* dcb);
int32_t SetCommState(void* handle, const DCB* dcb);
int32_t GetCommTimeouts(void* handle, COMMTIMEOUTS* timeouts);
int32_t SetCommTimeouts(void* handle, const COMMTIMEOUTS* timeouts);
int32_t EscapeCommFunction(void* handle, uint32_t function);
uint32_t GetLastError();
void SetLastError(uint32_t code);
uint32_t FormatMessageA(uint32_t flags, const void* source, uint32_t messageId, uint32_t languageId,
                        char* buffer, uint32_t size, void* arguments);
void* LocalFree(void* memory);
uint32_t QueryDosDeviceA(const char* device, char* buffer, uint32_t size);
int32_t GetVersionExA(OSVERSIONINFOA* info);

}  // namespace posbench::comm::win32
