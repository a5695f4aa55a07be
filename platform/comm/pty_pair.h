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
    int MasterFd() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }

    // Closes the master end: whoever holds the slave end sees a hang-up.
    void CloseMaster();

    // Hands the master descriptor over to the caller, who closes it.
    int ReleaseMaster();

  private:
    PtyPair(int master, std::string slavePath)
        : master_(master), slavePath_(std::move(slavePath)) {}

    int master_ = -1;
    std::string slavePath_;
};

}  // namespace posbench::comm
