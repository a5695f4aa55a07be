/*
 * Opens a listening TCP socket and builds the URL that leads to it. The socket gets its options,
 * is bound and set to listen, and only then is asked for its port, since port 0 gets a real number
 * at bind. The URL is made from text alone, so its caller must pass the port reported back, not
 * the 0 asked for.
 */
#include "devices/line/tcp_listener.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace posbench::line {

// On failure *bound keeps its old value. error may be null, bound may not.
int ListenTcp(const std::string& address, std::uint16_t port, int receiveBuffer,
              std::uint16_t* bound, std::string* error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // With numeric flags no name is looked up, so this cannot wait on DNS, and a host name such as
    // "localhost" is refused.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) {
        if (error != nullptr) *error = "not a numeric address to listen on: " + address;
        return -1;
    }
    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int yes = 1;
    if (fd >= 0) {
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // Set before listening, so that accepted connections have it from their start.
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    const bool listening =
        fd >= 0 && ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, 4) == 0;
    // Kept at once, since freeing the list and closing the socket may change errno before the
    // message is built.
    const int listenError = errno;
    ::freeaddrinfo(found);
    if (!listening) {
        if (fd >= 0) ::close(fd);
        if (error != nullptr) {
            *error = "cannot listen on " + address + " port " + service + ": " +
                     std::strerror(listenError);
        }
        return -1;
    }
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    *bound = local.ss_family == AF_INET
                 ? ntohs(reinterpret_cast<const sockaddr_in&>(local).sin_port)
                 : ntohs(reinterpret_cast<const sockaddr_in6&>(local).sin6_port);
    return fd;
}

std::string ListenerUrl(const std::string& scheme, const std::string& address, std::uint16_t port) {
    std::string host = address;
    if (host == "0.0.0.0") host = "127.0.0.1";
    if (host == "::") host = "::1";
    // Only IPv6 text has a colon; the brackets keep its colons apart from the port's, as in
    // [::1]:9100.
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return scheme + "://" + host + ":" + std::to_string(port);
}

}  // namespace posbench::line
