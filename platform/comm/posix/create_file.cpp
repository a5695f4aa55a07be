// CreateFileA and CloseHandle (rules in platform/comm/comm.h): NAME is resolved in the
// device namespace and its target opened by the kind of port it names. The handle is a
// record in the table of comm_handle.h.
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/comm/comm.h"
#include "platform/comm/device_namespace.h"
#include "platform/comm/posix/comm_handle.h"
#include "platform/comm/posix/last_error.h"
#include "platform/comm/posix/network_port_url.h"
#include "platform/comm/posix/printer_class_node.h"
#include "platform/comm/posix/printer_class_port.h"
#include "platform/comm/posix/raw_tcp_port.h"
#include "platform/comm/posix/rfc2217_port.h"
#include "platform/comm/posix/terminal_port.h"

namespace {

using posbench::comm::CommHandle;

constexpr char kDevicePrefix[] = "\\\\.\\";

DCB InitialRecord() {
    DCB record;
    record.fBinary = 1;
    record.fDtrControl = DTR_CONTROL_ENABLE;
    record.fRtsControl = RTS_CONTROL_ENABLE;
    record.XonLim = 2048;
    record.XoffLim = 512;
    return record;
}

// Opens target with the kind of port it names.
bool OpenPort(CommHandle& record, const std::string& target) {
    if (posbench::comm::IsRawTcpTarget(target))
        return posbench::comm::OpenRawTcpPort(record, target);
    if (posbench::comm::IsNetworkPortTarget(target)) {
        return posbench::comm::OpenNetworkPort(record, target);
    }
    if (posbench::comm::IsPrinterClassNode(target)) {
        return posbench::comm::OpenPrinterClassPort(record, target);
    }
    return posbench::comm::OpenTerminalPort(record, target);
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
    record->record = InitialRecord();
    if (!OpenPort(*record, *path)) return INVALID_HANDLE_VALUE;
    SetLastError(ERROR_SUCCESS);
    return posbench::comm::AddCommHandle(std::move(record));
}

BOOL CloseHandle(HANDLE handle) {
    // The record goes when the last call still using it returns.
    return posbench::comm::TakeCommHandle(handle) ? TRUE : FALSE;
}
