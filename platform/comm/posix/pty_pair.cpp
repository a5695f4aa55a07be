/*
 * Opens a pseudo-terminal master, unlocks its slave end, records the slave's path and puts the
 * terminal into raw mode. The object owns the master descriptor, with -1 meaning none: moves hand
 * it over, the destructor closes it, and ReleaseMaster gives it up to the caller.
 */
#include "platform/comm/pty_pair.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace posbench::comm {

std::optional<PtyPair> PtyPair::Open(std::string* error) {
    auto fail = [&](const char* step) -> std::optional<PtyPair> {
        if (error) *error = std::string(step) + ": " + std::strerror(errno);
        return std::nullopt;
    };
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return fail("posix_openpt");
    // From here the pair owns the descriptor, so a failing step below closes it on return; fail
    // has already turned errno into text before that close runs.
    PtyPair pair(master, "");
    char name[128];
    if (::grantpt(master) != 0) return fail("grantpt");
    if (::unlockpt(master) != 0) return fail("unlockpt");
    if (::ptsname_r(master, name, sizeof name) != 0) return fail("ptsname_r");
    pair.m_slavePath = name;
    // Terminal settings set through the master apply to the slave end.
    termios settings{};
    if (::tcgetattr(master, &settings) != 0) return fail("tcgetattr");
    ::cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    if (::tcsetattr(master, TCSANOW, &settings) != 0) return fail("tcsetattr");
    return pair;
}

PtyPair::PtyPair(PtyPair&& other) noexcept
    : m_master(std::exchange(other.m_master, -1)), m_slavePath(std::move(other.m_slavePath)) {}

PtyPair& PtyPair::operator=(PtyPair&& other) noexcept {
    if (this != &other) {
        CloseMaster();
        m_master = std::exchange(other.m_master, -1);
        m_slavePath = std::move(other.m_slavePath);
    }
    return *this;
}

PtyPair::~PtyPair() {
    CloseMaster();
}

void PtyPair::CloseMaster() {
    if (m_master >= 0) ::close(std::exchange(m_master, -1));
}

// The caller must close the returned descriptor; the destructor then finds -1 and does nothing.
int PtyPair::ReleaseMaster() {
    return std::exchange(m_master, -1);
}

}  // namespace posbench::comm
