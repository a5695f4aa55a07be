/*
 * Maps handle values to shared records of open devices, with one mutex over both the map and the
 * counter of values. AddCommHandle files a record, FindCommHandle lends it and TakeCommHandle
 * removes it. The last shared owner to let go runs the destructor.
 */
#include "platform/comm/posix/comm_handle.h"

#include <unistd.h>

#include <map>
#include <mutex>

namespace posbench::comm {
namespace {

std::mutex g_tableLock;
std::map<uintptr_t, std::shared_ptr<CommHandle>>& Table() {
    // Allocated once and not freed, so the map outlives static destruction at exit.
    static auto* table = new std::map<uintptr_t, std::shared_ptr<CommHandle>>;
    return *table;
}
uintptr_t g_nextValue = 0x100;

}  // namespace

CommHandle::~CommHandle() {
    // The transport goes first, while the descriptors are still open.
    if (transport) transport->Close(*this);
    if (fd >= 0) ::close(fd);
    if (timer >= 0) ::close(timer);
}

HANDLE AddCommHandle(std::shared_ptr<CommHandle> record) {
    std::lock_guard<std::mutex> guard(g_tableLock);
    const uintptr_t value = g_nextValue;
    g_nextValue += 4;
    Table()[value] = std::move(record);
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<CommHandle> FindCommHandle(HANDLE handle) {
    std::lock_guard<std::mutex> guard(g_tableLock);
    auto found = Table().find(reinterpret_cast<uintptr_t>(handle));
    if (found == Table().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The copied pointer keeps the record alive even if another thread takes the handle meanwhile.
    return found->second;
}

std::shared_ptr<CommHandle> TakeCommHandle(HANDLE handle) {
    std::lock_guard<std::mutex> guard(g_tableLock);
    auto found = Table().find(reinterpret_cast<uintptr_t>(handle));
    if (found == Table().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Moved out before the erase, so the record's destructor cannot run under the table lock.
    std::shared_ptr<CommHandle> record = std::move(found->second);
    Table().erase(found);
    return record;
}

}  // namespace posbench::comm
