#pragma once
// The system's calls for the printer link, counting the bytes each write reports taken.
#include <atomic>

#include "printer/printer_device_calls.h"

namespace posbench::bench {

class CountingPrinterCalls : public posbench::printer::PrinterDeviceCalls {
  public:
    BOOL WriteFile(HANDLE handle, const void* data, DWORD count, DWORD* written,
                   void* overlapped) override {
        const BOOL ok = PrinterDeviceCalls::WriteFile(handle, data, count, written, overlapped);
        taken += *written;
        return ok;
    }
    std::atomic<long> taken{0};
};

}  // namespace posbench::bench
