#pragma once
// Network ports opened by name on Windows: CreateFileA("\\.\tcp://HOST:PORT") for a
// printer that takes its bytes raw, "\\.\rfc2217://HOST:PORT" for a serial port behind a
// device server. The system knows no such device, so the handle is one of ours: a real
// kernel object (an event), unique among the process's handles, that stands for the
// port until CloseHandle.
#include <memory>

#include "platform/comm/win32/socket_port.h"

namespace posbench::comm::win32 {

// True when name is "\\.\" followed by a network port's scheme, valid or not.
bool IsNetworkPortName(const char* name);

// Connects to the port name stands for; its handle, or INVALID_HANDLE_VALUE with the
// last error set as comm.h tells for network ports.
void* OpenNetworkPort(const char* name);

// The port behind handle, or null when handle is not one of ours.
std::shared_ptr<SocketPort> FindNetworkPort(void* handle);

// Closes the port behind handle; false when handle is not one of ours.
bool CloseNetworkPort(void* handle);

}  // namespace posbench::comm::win32
