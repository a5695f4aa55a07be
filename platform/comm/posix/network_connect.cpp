#include "platform/comm/posix/network_connect.h"

#include <netdb.h>
#include <sys/socket.h>

#include <cerrno>
#include <string>

#include "platform/comm/posix/connect_attempts.h"
#include "platform/comm/posix/deadline_wait.h"

namespace posbench::comm {
namespace {

// One name lookup. The resolver may still be writing into a request that could not be
// cancelled in time, so such a request is left to it and never freed.
struct Lookup {
    std::string host;
    std::string service;
    addrinfo hints{};
    gaicb request{};
};

// What a lookup that ended with status found: the addresses, or null with errno set.
addrinfo* LookedUp(int status, addrinfo* found) {
    if (status != 0 || found == nullptr) {
        errno = status == EAI_SYSTEM ? errno : ENXIO;
        return nullptr;
    }
    return found;
}

// The addresses of address, or null with errno set.
addrinfo* Resolve(const NetworkPortAddress& address, int64_t deadline) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | (address.numeric ? AI_NUMERICHOST : 0);
    const std::string service = std::to_string(address.port);
    if (address.numeric) {
        // An address is only parsed, never looked up, so it cannot outlast the deadline;
        // the resolver's threads and their one shared queue would cost each of many
        // opens at once milliseconds.
        addrinfo* found = nullptr;
        const int status = ::getaddrinfo(address.host.c_str(), service.c_str(), &hints, &found);
        return LookedUp(status, found);
    }
    auto* lookup = new Lookup{address.host, service, hints};
    lookup->request.ar_name = lookup->host.c_str();
    lookup->request.ar_service = lookup->service.c_str();
    lookup->request.ar_request = &lookup->hints;
    gaicb* requests[] = {&lookup->request};
    if (::getaddrinfo_a(GAI_NOWAIT, requests, 1, nullptr) != 0) {
        delete lookup;
        errno = ENOMEM;
        return nullptr;
    }
    for (;;) {
        const int64_t left = deadline - MonotonicNow();
        if (left <= 0) break;
        const timespec wait{left / 1'000'000'000, left % 1'000'000'000};
        const int result = ::gai_suspend(requests, 1, &wait);
        if (result == EAI_INTR) continue;
        if (result != EAI_AGAIN) break;
    }
    int status = ::gai_error(&lookup->request);
    if (status == EAI_INPROGRESS) {
        const int cancelled = ::gai_cancel(&lookup->request);
        if (cancelled != EAI_ALLDONE) {
            if (cancelled == EAI_CANCELED) delete lookup;
            errno = ETIMEDOUT;
            return nullptr;
        }
        status = ::gai_error(&lookup->request);  // it ended just now
    }
    addrinfo* found = lookup->request.ar_result;
    delete lookup;
    return LookedUp(status, found);
}

}  // namespace

int ConnectWithin(const NetworkPortAddress& address, int timer, int64_t deadline) {
    addrinfo* addresses = Resolve(address, deadline);
    if (addresses == nullptr) return -1;
    const int fd = ConnectToAny(addresses, timer, deadline);
    const int error = errno;
    ::freeaddrinfo(addresses);
    errno = error;
    return fd;
}

}  // namespace posbench::comm
