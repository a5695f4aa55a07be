#pragma once
// A pseudo-terminal pair for the virtual devices and the tests: the master end is the
// peer's, the slave end is the path that goes into the device namespace. The line is
// raw in both directions.
#include <optional>
#include <string>

namespace posbench::comm {

class PtyPair {
  public:
    // Opens a new pair, or nothing (with the reason in error).
    static std::optional<PtyPair> Open(std::string* error = nullptr);

    PtyPair(PtyPair&& other) noexcept;
    PtyPair& operator=(PtyPair&& other) noexcept;
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;
    ~PtyPair();

    // The master descriptor (blocking, close-on-exec), -1 once closed or released.
    int MasterFd() const { return m_master; }
    const std::string& SlavePath() const { return m_slavePath; }

    // Closes the master end: whoever holds the slave end sees a hang-up.
    void CloseMaster();

    // Hands the master descriptor over to the caller, who closes it.
    int ReleaseMaster();

  private:
    PtyPair(int master, std::string slavePath)
        : m_master(master), m_slavePath(std::move(slavePath)) {}

    int m_master = -1;
    std::string m_slavePath;
};

}  // namespace posbench::comm
