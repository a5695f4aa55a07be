#pragma once
// Opens a port by its "\\.\COMn" path at 115200 8N1 without handshake: the line the
// driver tier's read checks and benchmark use on every port.
#include <string>

#include "platform/comm/comm.h"

namespace posbench::kernel {

inline HANDLE OpenAt115200(const std::string& path) {
    HANDLE port = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (port == INVALID_HANDLE_VALUE) return port;
    DCB dcb{};
    GetCommState(port, &dcb);
    dcb.BaudRate = 115200;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fOutxCtsFlow = 0;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    SetCommState(port, &dcb);
    return port;
}

}  // namespace posbench::kernel
