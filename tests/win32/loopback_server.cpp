/*
 * Plays the remote end of a TCP connection with Winsock calls. The constructor already listens, so
 * a client can connect to Port() before Accept() runs. Accept() stores the peer socket, which
 * Send() and ReadToEnd() need and Close() gives up, while the listener lives until the destructor.
 */
#include "tests/win32/loopback_server.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>

namespace posbench::testing {

struct LoopbackServer::Sockets {
    SOCKET listener = INVALID_SOCKET;
    SOCKET peer = INVALID_SOCKET;
    // Stays 0 unless bind, listen and getsockname all succeed.
    std::uint16_t port = 0;
};

LoopbackServer::LoopbackServer() : m_sockets(new Sockets) {
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
    m_sockets->listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is left at 0, so the system picks a free one; getsockname then reads it back into
    // the same structure.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    // A small receive buffer: a server that does not read fills up soon.
    const int small = 4096;
    ::setsockopt(m_sockets->listener, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&small),
                 sizeof small);
    if (::bind(m_sockets->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(m_sockets->listener, 1) == 0 &&
        ::getsockname(m_sockets->listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_sockets->port = ntohs(address.sin_port);
}

LoopbackServer::~LoopbackServer() {
    Close();
    if (m_sockets->listener != INVALID_SOCKET) ::closesocket(m_sockets->listener);
}

std::uint16_t LoopbackServer::Port() const {
    return m_sockets->port;
}

bool LoopbackServer::Accept() {
    // Winsock ignores select's first argument, hence the 0.
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(m_sockets->listener, &ready);
    timeval wait{5, 0};
    if (::select(0, &ready, nullptr, nullptr, &wait) != 1) return false;
    m_sockets->peer = ::accept(m_sockets->listener, nullptr, nullptr);
    return m_sockets->peer != INVALID_SOCKET;
}

bool LoopbackServer::Send(const std::string& bytes) {
    return ::send(m_sockets->peer, bytes.data(), static_cast<int>(bytes.size()), 0) ==
           static_cast<int>(bytes.size());
}

void LoopbackServer::Close() {
    // Lets the destructor call Close() again after a test has done so.
    if (m_sockets->peer == INVALID_SOCKET) return;
    ::closesocket(m_sockets->peer);
    m_sockets->peer = INVALID_SOCKET;
}

std::size_t LoopbackServer::ReadToEnd() {
    std::size_t received = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    char buffer[65536];
    while (std::chrono::steady_clock::now() < until) {
        // select overwrites the set, so it is filled anew on each pass.
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(m_sockets->peer, &ready);
        timeval wait{1, 0};
        if (::select(0, &ready, nullptr, nullptr, &wait) != 1) continue;
        const int n = ::recv(m_sockets->peer, buffer, sizeof buffer, 0);
        if (n > 0) {
            received += static_cast<std::size_t>(n);
            continue;
        }
        // 0 is an orderly end and a negative result an error such as a reset; both keep the bytes
        // counted so far.
        break;
    }
    return received;
}

}  // namespace posbench::testing
