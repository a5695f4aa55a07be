#pragma once
// What Corvane's writes did, counted beside the system's calls, and the boxes it raised.
#include <string>
#include <vector>

#include "platform/ui/headless/test_driver.h"
#include "printer/printer_device_calls.h"

namespace posbench::kernel {

// The system's calls, counting the bytes that left the output queue.
struct CountedWrites : posbench::printer::PrinterDeviceCalls {
    BOOL WriteFile(HANDLE handle, const void* data, DWORD count, DWORD* written,
                   void* overlapped) override {
        const BOOL ok = PrinterDeviceCalls::WriteFile(handle, data, count, written, overlapped);
        sent += written != nullptr ? *written : 0;
        lastError = ok ? 0 : ::GetLastError();
        return ok;
    }
    unsigned long sent = 0;
    DWORD lastError = 0;
};

inline bool HasBox(const std::vector<posbench::ui::testing::MessageBoxRecord>& boxes,
                   const std::string& caption) {
    for (const auto& box : boxes)
        if (box.caption == caption) return true;
    return false;
}

}  // namespace posbench::kernel
