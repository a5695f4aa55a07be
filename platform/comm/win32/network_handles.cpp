#include "platform/comm/win32/network_handles.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/base/win32/windows_api.h"
#include "platform/comm/posix/network_port_url.h"
#include "platform/comm/win32/rfc2217_client.h"

namespace posbench::comm::win32 {
namespace {

constexpr char kDevicePrefix[] = "\\\\.\\";
// A connection (name lookup included) is given this long, so that an open never hangs
// the caller.
constexpr auto kConnectTime = std::chrono::milliseconds(3000);

struct Ports {
    std::mutex lock;
    std::map<void*, std::shared_ptr<SocketPort>> open;
    std::map<void*, std::string> targets;
    std::set<std::string> held;  // targets open now, lower case
};

// Left alive to the end: workers of a program may still close a port as it exits.
Ports& AllPorts() {
    static Ports* ports = new Ports;
    return *ports;
}

bool StartSockets() {
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The code a failed connection gives, as comm.h tells for network ports.
uint32_t ConnectFailureCode(int error) {
    switch (error) {
        case WSAETIMEDOUT:
            return ERROR_SEM_TIMEOUT;
        case WSAECONNRESET:
        case WSAECONNABORTED:
            return ERROR_DEVICE_NOT_CONNECTED;
        default:
            return ERROR_FILE_NOT_FOUND;
    }
}

// One attempt at address within deadline: the connected, non-blocking socket, or
// INVALID_SOCKET with *error set.
SOCKET ConnectTo(const addrinfo& address, NetworkClock::time_point deadline, int* error) {
    const SOCKET s = ::socket(address.ai_family, address.ai_socktype, address.ai_protocol);
    if (s == INVALID_SOCKET) {
        *error = ::WSAGetLastError();
        return s;
    }
    u_long nonBlocking = 1;
    ::ioctlsocket(s, FIONBIO, &nonBlocking);
    // Small writes (a status question) go out at once.
    const BOOL noDelay = TRUE;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
                 sizeof noDelay);
    if (::connect(s, address.ai_addr, static_cast<int>(address.ai_addrlen)) == 0) return s;
    *error = ::WSAGetLastError();
    if (*error == WSAEWOULDBLOCK) {
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - NetworkClock::now());
        timeval wait{static_cast<long>(std::max<int64_t>(left.count(), 0) / 1000000),
                     static_cast<long>(std::max<int64_t>(left.count(), 0) % 1000000)};
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_SET(s, &writable);
        failed = writable;
        const int n = ::select(0, nullptr, &writable, &failed, &wait);
        if (n > 0 && FD_ISSET(s, &writable)) return s;
        *error = WSAETIMEDOUT;
        if (n > 0) {
            int soError = 0;
            int length = sizeof soError;
            ::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soError), &length);
            *error = soError != 0 ? soError : WSAECONNREFUSED;
        }
    }
    ::closesocket(s);
    return INVALID_SOCKET;
}

// Connects to address's addresses in turn within the connect time; INVALID_SOCKET with
// the last error set.
SOCKET Connect(const NetworkPortAddress& address) {
    const auto deadline = NetworkClock::now() + kConnectTime;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = address.numeric ? AI_NUMERICHOST : 0;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(address.port);
    const int looked = ::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found);
    if (looked != 0 || found == nullptr) {
        SetNetworkError(ERROR_FILE_NOT_FOUND, looked != 0 ? looked : WSAHOST_NOT_FOUND);
        return INVALID_SOCKET;
    }
    int error = WSAETIMEDOUT;
    SOCKET s = INVALID_SOCKET;
    for (addrinfo* at = found; at != nullptr && s == INVALID_SOCKET; at = at->ai_next) {
        if (NetworkClock::now() >= deadline) break;
        s = ConnectTo(*at, deadline, &error);
    }
    ::freeaddrinfo(found);
    if (s == INVALID_SOCKET) SetNetworkError(ConnectFailureCode(error), error);
    return s;
}

}  // namespace

bool IsNetworkPortName(const char* name) {
    const std::string text = name != nullptr ? name : "";
    return text.rfind(kDevicePrefix, 0) == 0 && IsNetworkPortTarget(text.substr(4));
}

void* OpenNetworkPort(const char* name) {
    const std::string target = std::string(name).substr(4);
    const auto address = ParseNetworkPortTarget(target);
    if (!address) {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (!StartSockets()) {
        SetNetworkError(ERROR_GEN_FAILURE, ::WSAGetLastError());
        return INVALID_HANDLE_VALUE;
    }
    Ports& ports = AllPorts();
    const std::string key = Lower(target);
    {
        std::lock_guard<std::mutex> guard(ports.lock);
        if (!ports.held.insert(key).second) {
            ::SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
    }
    auto release = [&] {
        std::lock_guard<std::mutex> guard(ports.lock);
        ports.held.erase(key);
    };
    const SOCKET s = Connect(*address);
    if (s == INVALID_SOCKET) {
        release();
        return INVALID_HANDLE_VALUE;
    }
    std::shared_ptr<SocketPort> port;
    if (address->kind == NetworkPortKind::kRfc2217) {
        auto client = std::make_shared<Rfc2217Client>(s);
        if (!client->Negotiate()) {
            const DWORD code = ::GetLastError();
            client.reset();
            release();
            ::SetLastError(code);
            return INVALID_HANDLE_VALUE;
        }
        port = client;
    } else {
        port = std::make_shared<SocketPort>(s);
    }
    void* handle = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (handle == nullptr) {
        const DWORD code = ::GetLastError();
        port.reset();
        release();
        ::SetLastError(code);
        return INVALID_HANDLE_VALUE;
    }
    std::lock_guard<std::mutex> guard(ports.lock);
    ports.open.emplace(handle, std::move(port));
    ports.targets.emplace(handle, key);
    ::SetLastError(ERROR_SUCCESS);
    return handle;
}

std::shared_ptr<SocketPort> FindNetworkPort(void* handle) {
    Ports& ports = AllPorts();
    std::lock_guard<std::mutex> guard(ports.lock);
    const auto found = ports.open.find(handle);
    return found != ports.open.end() ? found->second : nullptr;
}

bool CloseNetworkPort(void* handle) {
    Ports& ports = AllPorts();
    std::shared_ptr<SocketPort> port;
    {
        std::lock_guard<std::mutex> guard(ports.lock);
        const auto found = ports.open.find(handle);
        if (found == ports.open.end()) return false;
        port = std::move(found->second);
        ports.open.erase(found);
        const auto target = ports.targets.find(handle);
        ports.held.erase(target->second);
        ports.targets.erase(target);
    }
    port->Close();
    ::CloseHandle(handle);
    return true;
}

}  // namespace posbench::comm::win32
