#include "devices/line/tcp_printer_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "devices/line/tcp_listener.h"

namespace posbench::line {
namespace {

// What a receipt printer's network interface buffers: a few kilobytes. The kernel
// doubles it for its own bookkeeping; a printer that does not read takes about this
// much of a job before the sender's window closes.
constexpr int kReceiveBufferBytes = 4096;

std::string PeerName(const sockaddr_storage& peer) {
    char text[INET6_ADDRSTRLEN] = "?";
    if (peer.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(peer);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        return std::string(text) + ":" + std::to_string(ntohs(v4.sin_port));
    }
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(peer);
    ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    return "[" + std::string(text) + "]:" + std::to_string(ntohs(v6.sin6_port));
}

}  // namespace

TcpPrinterServer::~TcpPrinterServer() {
    if (m_listener >= 0) ::close(m_listener);
}

bool TcpPrinterServer::Start(const std::string& address, std::uint16_t port, std::string* error) {
    m_address = address;
    m_listener = ListenTcp(address, port, kReceiveBufferBytes, &m_port, error);
    return m_listener >= 0;
}

int TcpPrinterServer::Accept(std::string* peer) {
    sockaddr_storage from{};
    socklen_t length = sizeof from;
    const int fd = ::accept4(m_listener, reinterpret_cast<sockaddr*>(&from), &length,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0 && peer != nullptr) *peer = PeerName(from);
    return fd;
}

std::string TcpPrinterServer::Url() const {
    return ListenerUrl("tcp", m_address, m_port);
}

}  // namespace posbench::line
