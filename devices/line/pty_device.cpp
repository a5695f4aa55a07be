#include "devices/line/pty_device.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace posbench::line {

PtyDevice::~PtyDevice() {
    Close();
}

bool PtyDevice::Open(std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + strerror(errno);
        Close();
        return false;
    };
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0) return fail("posix_openpt");
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) return fail("unlockpt");
    char name[128];
    if (ptsname_r(m_master, name, sizeof name) != 0) return fail("ptsname");
    m_devicePath = name;
    // Bytes pass unchanged (no LF to CR LF, no echo) until the tool sets its own modes.
    // Modes set through the master apply to the other end and last while the master is
    // open.
    termios modes{};
    if (tcgetattr(m_master, &modes) != 0) return fail("tcgetattr");
    cfmakeraw(&modes);
    if (tcsetattr(m_master, TCSANOW, &modes) != 0) return fail("tcsetattr");
    return true;
}

void PtyDevice::Close() {
    if (m_master >= 0) close(m_master);
    m_master = -1;
}

}  // namespace posbench::line
