#pragma once
// UUCP lock files, the convention that terminal programs share for serial lines: a file
// LCK..<device> in the lock directory holding the PID of the process that uses the line,
// as ten ASCII digits right-aligned and a newline. The directory is $POSBENCH_LOCK_DIR
// when set (tests use a private one), else /var/lock.
#include <string>

namespace posbench::comm {

// The lock directory in use.
std::string UucpLockDir();

// The lock file name for a device node: "LCK.." and the node's path below /dev, with
// each '/' turned into '_' ("/dev/ttyUSB0" gives "LCK..ttyUSB0", "/dev/pts/3"
// "LCK..pts_3"), so the name never leads outside the lock directory.
std::string UucpLockFileName(const std::string& devicePath);

// One process's lock on one line. Empty when no lock file could be made (no lock
// directory, or one we may not write): other programs' locks are still honoured.
class UucpLock {
  public:
    enum class Result { kLocked, kNotLockable, kHeld };

    // Refuses the line (kHeld) when a lock file names a live process other than this
    // one, or a process whose PID cannot be read (its owner may be writing it); a lock of
    // a process that is gone is removed. Otherwise locks the line for this process.
    static Result Acquire(const std::string& devicePath, UucpLock* lock);

    UucpLock() = default;
    UucpLock(UucpLock&& other) noexcept;
    UucpLock& operator=(UucpLock&& other) noexcept;
    UucpLock(const UucpLock&) = delete;
    UucpLock& operator=(const UucpLock&) = delete;
    // Removes the lock file while it still names this process.
    ~UucpLock();

    void Release();
    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
};

}  // namespace posbench::comm
