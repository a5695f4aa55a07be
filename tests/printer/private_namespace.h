#pragma once
// A device namespace of the test's own ($POSBENCH_DEVICES in a fresh temporary
// directory), so no test ever sees or opens a real serial device.
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace posbench::printer::testing {

class PrivateNamespace {
  public:
    PrivateNamespace() {
        char name[] = "/tmp/posbench-printer-XXXXXX";
        root = mkdtemp(name);
        dir = root + "/devices";
        out = root + "/out";
        std::filesystem::create_directories(out);
        if (const char* old = getenv("POSBENCH_DEVICES")) m_previous = old;
        setenv("POSBENCH_DEVICES", dir.c_str(), 1);
    }
    ~PrivateNamespace() {
        if (m_previous)
            setenv("POSBENCH_DEVICES", m_previous->c_str(), 1);
        else
            unsetenv("POSBENCH_DEVICES");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root, dir, out;

  private:
    std::optional<std::string> m_previous;
};

}  // namespace posbench::printer::testing
