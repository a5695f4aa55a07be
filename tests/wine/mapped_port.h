#pragma once
// What the tests under Wine share: Wine commands through scripts/wine-safe.sh, and a COM
// name of the prefix mapped onto a device terminal of this build through the relay
// (scripts/wine-pty-relay.py), since a pty Wine opens must be the controlling terminal
// of the process serving it.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/spawned_program.h"
#include "tests/support/x_session.h"

namespace posbench::wine {

inline std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

inline std::string Wine(const std::string& command) {
    return xsession::Shell("bash " WINE_SAFE_SCRIPT " " + command + " 2>&1");
}

// The prefix's COM name `port` stands for the device terminal, through a relay that lives
// as long as the object. The registry is read when the Wine server starts.
class MappedPort {
  public:
    MappedPort(int port, const std::string& deviceTerminal, const std::string& dir)
        : m_name("COM" + std::to_string(port)),
          m_out(dir + "/relay-" + std::to_string(port) + ".out"),
          m_relay({"/usr/bin/python3", WINE_PTY_RELAY, deviceTerminal},
                  testing::LoggedIn(dir, m_out)) {
        xsession::WaitFor([&] { return testing::ReadText(m_out).find('\n') != std::string::npos; },
                          10);
        const std::string out = testing::ReadText(m_out);
        terminal = out.substr(0, out.find('\n'));
        if (terminal.rfind("/dev/pts/", 0) != 0) return;
        Wine("wine reg add 'HKLM\\Software\\Wine\\Ports' /v " + m_name + " /d " + terminal + " /f");
        Wine("wineserver -k");
        Wine("wineserver -w");
        ready = true;
    }
    // The prefix is left without the name, for the next test's port lists.
    ~MappedPort() {
        if (!ready) return;
        Wine("wine reg delete 'HKLM\\Software\\Wine\\Ports' /v " + m_name + " /f");
        std::error_code ignored;
        std::filesystem::remove(
            std::filesystem::path(Env("WINEPREFIX")) / "dosdevices" / ("com" + m_name.substr(3)),
            ignored);
    }
    MappedPort(const MappedPort&) = delete;
    MappedPort& operator=(const MappedPort&) = delete;

    std::string terminal;
    bool ready = false;

  private:
    std::string m_name;
    std::string m_out;
    testing::SpawnedProgram m_relay;
};

}  // namespace posbench::wine
