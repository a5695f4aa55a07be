// CreateFileA and CloseHandle (rules in platform/comm/comm.h): NAME is resolved in the
// device namespace; exclusivity comes from flock (which also refuses a second opener as
// root), the holders check (port_holders.h) and TIOCEXCL; the line is set raw and its
// input flushed. The handle is a record in the table of comm_handle.h.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/comm/comm.h"
#include "platform/comm/device_namespace.h"
#include "platform/comm/posix/comm_handle.h"
#include "platform/comm/posix/dcb_termios.h"
#include "platform/comm/posix/last_error.h"
#include "platform/comm/posix/network_port_url.h"
#include "platform/comm/posix/port_holders.h"
#include "platform/comm/posix/raw_tcp_port.h"
#include "platform/comm/posix/rfc2217_port.h"
#include "platform/comm/posix/termios_io.h"

namespace {

using posbench::comm::CommHandle;

constexpr char kDevicePrefix[] = "\\\\.\\";

// Unix98 pseudo-terminal slaves use majors 136 to 143, the old BSD ones major 3.
bool IsPseudoTerminal(const struct stat& info) {
    const unsigned number = major(info.st_rdev);
    return (number >= 136 && number <= 143) || number == 3;
}

DCB InitialRecord() {
    DCB record;
    record.fBinary = 1;
    record.fDtrControl = DTR_CONTROL_ENABLE;
    record.fRtsControl = RTS_CONTROL_ENABLE;
    record.XonLim = 2048;
    record.XoffLim = 512;
    return record;
}

HANDLE Fail(int error) {
    posbench::comm::SetLastErrorFromErrno(error);
    return INVALID_HANDLE_VALUE;
}

HANDLE FailWith(DWORD code, int error) {
    posbench::comm::SetLastErrorWithErrno(code, error);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE CreateFileA(const char* name, DWORD access, DWORD shareMode, void* security,
                   DWORD disposition, DWORD flags, HANDLE templateFile) {
    // Every open is exclusive, as a serial device allows no sharing; the I/O is always
    // synchronous, so FILE_FLAG_OVERLAPPED changes nothing.
    (void)shareMode;
    (void)security;
    (void)flags;
    (void)templateFile;
    const size_t prefixLength = sizeof kDevicePrefix - 1;
    if (name == nullptr || std::strncmp(name, kDevicePrefix, prefixLength) != 0) {
        return Fail(ENOENT);
    }
    if (disposition != OPEN_EXISTING) return FailWith(ERROR_INVALID_PARAMETER, EINVAL);
    const std::optional<std::string> path = posbench::comm::ResolveDevice(name + prefixLength);
    if (!path) return Fail(ENOENT);

    auto record = std::make_shared<CommHandle>();
    record->canRead = access & GENERIC_READ;
    record->canWrite = access & GENERIC_WRITE;
    if (posbench::comm::IsNetworkPortTarget(*path)) {
        record->record = InitialRecord();
        const bool opened = posbench::comm::IsRawTcpTarget(*path)
                                ? posbench::comm::OpenRawTcpPort(*record, *path)
                                : posbench::comm::OpenNetworkPort(*record, *path);
        if (!opened) return INVALID_HANDLE_VALUE;
        SetLastError(ERROR_SUCCESS);
        return posbench::comm::AddCommHandle(std::move(record));
    }
    int mode = O_RDONLY;
    if (record->canWrite) mode = record->canRead ? O_RDWR : O_WRONLY;
    record->fd = ::open(path->c_str(), mode | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (record->fd < 0) return Fail(errno);

    struct stat info {};
    if (::fstat(record->fd, &info) != 0) return Fail(errno);
    if (!S_ISCHR(info.st_mode)) return FailWith(ERROR_FILE_NOT_FOUND, ENODEV);
    record->pseudoTerminal = IsPseudoTerminal(info);

    // The lock refuses a second opener even as root, where TIOCEXCL does not.
    if (::flock(record->fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        return error == EWOULDBLOCK ? FailWith(ERROR_ACCESS_DENIED, EBUSY) : Fail(error);
    }
    termios2 settings{};
    if (!posbench::comm::ReadTermios(record->fd, &settings)) {
        return errno == ENOTTY ? FailWith(ERROR_FILE_NOT_FOUND, ENODEV) : Fail(errno);
    }
    // Programs that take no flock are seen through their descriptors and lock files;
    // nothing has changed the line yet.
    if (!posbench::comm::ClaimDevice(*path, info.st_rdev, &record->uucpLock)) {
        return FailWith(ERROR_ACCESS_DENIED, EBUSY);
    }
    if (::ioctl(record->fd, TIOCEXCL) != 0) return Fail(errno);
    record->exclusive = true;
    if (!posbench::comm::ApplyTermios(record->fd, posbench::comm::RawMode(settings))) {
        return Fail(errno);
    }
    posbench::comm::FlushInput(record->fd);

    record->timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (record->timer < 0) return Fail(errno);
    record->record = InitialRecord();
    SetLastError(ERROR_SUCCESS);
    return posbench::comm::AddCommHandle(std::move(record));
}

BOOL CloseHandle(HANDLE handle) {
    std::shared_ptr<CommHandle> record = posbench::comm::TakeCommHandle(handle);
    if (record && record->network) posbench::comm::CloseNetworkPort(*record);
    return record ? TRUE : FALSE;
}
