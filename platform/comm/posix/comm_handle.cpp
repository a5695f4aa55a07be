#include "platform/comm/posix/comm_handle.h"

#include <asm/termbits.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "platform/comm/posix/close_dropping_output.h"

namespace posbench::comm {
namespace {

std::mutex g_tableLock;
std::map<uintptr_t, std::shared_ptr<CommHandle>>& Table() {
    static auto* table = new std::map<uintptr_t, std::shared_ptr<CommHandle>>;
    return *table;
}
uintptr_t g_nextValue = 0x100;

}  // namespace

CommHandle::~CommHandle() {
    // The lock file goes first: a pseudo-terminal's number can be reused as soon as the
    // descriptor closes, and its next user must not find our lock.
    uucpLock.Release();
    if (fd >= 0) {
        // A pseudo-terminal keeps its exclusive mode after the last close while its master
        // is open, which would refuse the next opener.
        if (exclusive) ::ioctl(fd, TIOCNXCL);
        ::flock(fd, LOCK_UN);
        // What a timed-out write left queued is dropped: a driver's close otherwise
        // waits up to 30 s for a peer that holds the line (a printer that is off). Not on
        // a pseudo-terminal, where that would drop what the other end has yet to read.
        if (pseudoTerminal)
            ::close(fd);
        else
            CloseDroppingOutput(fd);
    }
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
    return found->second;
}

std::shared_ptr<CommHandle> TakeCommHandle(HANDLE handle) {
    std::lock_guard<std::mutex> guard(g_tableLock);
    auto found = Table().find(reinterpret_cast<uintptr_t>(handle));
    if (found == Table().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    std::shared_ptr<CommHandle> record = std::move(found->second);
    Table().erase(found);
    return record;
}

}  // namespace posbench::comm
