#pragma once
// The record of an asynchronous transfer, in the shape completion routines receive it.
// Nothing here starts one; the record exists so the completion hook has its real type.
#include "platform/base/win_types.h"

struct OVERLAPPED {
    uintptr_t Internal = 0;
    uintptr_t InternalHigh = 0;
    DWORD Offset = 0;
    DWORD OffsetHigh = 0;
    HANDLE hEvent = nullptr;
};
