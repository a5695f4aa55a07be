#pragma once
// Test doubles for the printer link: a device that records every write and can refuse
// or shorten chosen ones, and the message-box recorder of tests/support.
#include <cstdint>
#include <ctime>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "printer/printer_device_calls.h"
#include "printer/printer_link.h"
#include "tests/support/recording_boxes.h"

namespace posbench::printer::testing {

using Bytes = std::vector<uint8_t>;

inline HANDLE const kFakeHandle = reinterpret_cast<HANDLE>(uintptr_t{0x5150});

class RecordingDevice : public PrinterDeviceCalls {
  public:
    struct WriteAttempt {
        Bytes bytes;
        bool accepted = true;
    };

    // Open.
    HANDLE openResult = kFakeHandle;
    DWORD lastError = ERROR_FILE_NOT_FOUND;
    std::string openedPath;
    DWORD openedAccess = 0, openedShare = 1, openedDisposition = 0, openedFlags = 1;
    // Line settings.
    DCB stateRead;
    BOOL getStateResult = TRUE, setStateResult = TRUE;
    std::vector<DCB> statesSet;
    std::vector<COMMTIMEOUTS> timeoutsSet;
    // Writes, numbered from 1 in the order they are attempted.
    std::set<int> refusedWrites;
    bool refuseAll = false;
    int shortenBy = 0;
    std::vector<WriteAttempt> writes;
    // Close.
    BOOL closeResult = TRUE;
    int closeCalls = 0;

    HANDLE CreateFile(const char* path, DWORD access, DWORD share, void*, DWORD disposition,
                      DWORD flags, HANDLE) override {
        openedPath = path;
        openedAccess = access;
        openedShare = share;
        openedDisposition = disposition;
        openedFlags = flags;
        return openResult;
    }
    BOOL GetCommState(HANDLE, DCB* dcb) override {
        *dcb = stateRead;
        return getStateResult;
    }
    BOOL SetCommState(HANDLE, DCB* dcb) override {
        statesSet.push_back(*dcb);
        return setStateResult;
    }
    BOOL SetCommTimeouts(HANDLE, COMMTIMEOUTS* timeouts) override {
        timeoutsSet.push_back(*timeouts);
        return TRUE;
    }
    BOOL WriteFile(HANDLE, const void* data, DWORD count, DWORD* written, void*) override {
        const auto* bytes = static_cast<const uint8_t*>(data);
        const int number = static_cast<int>(writes.size()) + 1;
        const bool accepted = !refuseAll && refusedWrites.count(number) == 0;
        writes.push_back({Bytes(bytes, bytes + count), accepted});
        *written = accepted ? count - static_cast<DWORD>(shortenBy) : 0;
        return accepted ? TRUE : FALSE;
    }
    BOOL CloseHandle(HANDLE) override {
        ++closeCalls;
        return closeResult;
    }
    DWORD GetLastError() override { return lastError; }

    // Every accepted byte, in order.
    Bytes Stream() const {
        Bytes all;
        for (const auto& w : writes)
            if (w.accepted) all.insert(all.end(), w.bytes.begin(), w.bytes.end());
        return all;
    }
};

using posbench::testing::RecordingBoxes;

// Installs both doubles for the life of a test.
class InstalledDoubles {
  public:
    RecordingDevice device;
    RecordingBoxes boxes;

  private:
    ScopedPrinterDeviceCalls m_installedDevice{device};
};

// A reviewed file of tests/golden; empty when it is missing (and the test fails).
inline Bytes ReadGolden(const std::string& name) {
    std::ifstream file(std::string(POSBENCH_GOLDEN_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace posbench::printer::testing
