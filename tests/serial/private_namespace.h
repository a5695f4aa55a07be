#pragma once
// A device namespace of the test's own: $POSBENCH_DEVICES points at a fresh temporary
// directory while the object lives, so no test can reach a real serial device.
#include <cstdlib>
#include <filesystem>
#include <string>

class PrivateNamespace {
  public:
    PrivateNamespace() {
        char pattern[] = "/tmp/posbench-devices-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        m_dir = made != nullptr ? made : "";
        const char* old = std::getenv("POSBENCH_DEVICES");
        m_hadOld = old != nullptr;
        if (m_hadOld) m_old = old;
        ::setenv("POSBENCH_DEVICES", m_dir.c_str(), 1);
    }
    ~PrivateNamespace() {
        if (m_hadOld)
            ::setenv("POSBENCH_DEVICES", m_old.c_str(), 1);
        else
            ::unsetenv("POSBENCH_DEVICES");
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    PrivateNamespace(const PrivateNamespace&) = delete;
    PrivateNamespace& operator=(const PrivateNamespace&) = delete;

    const std::string& dir() const { return m_dir; }

  private:
    std::string m_dir;
    std::string m_old;
    bool m_hadOld = false;
};
