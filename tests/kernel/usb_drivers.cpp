/*
 * Keeps at most one emulated USB serial device alive for the tests and runs helper programs on its
 * far end. UsbPortOf hands out the held device while it fits the driver asked for; otherwise it
 * drops it, has the host unplug its own adapter if that is not yet done, and builds another.
 * ForgetUsbPort forces that rebuild. GuestDevice forks a program whose output goes to a log file,
 * and that log is how the tests learn that it is ready and what it did.
 */
#include "tests/kernel/usb_drivers.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "tests/kernel/guest_ports.h"
#include "tests/support/timing.h"

namespace posbench::kernel {
namespace {

// Owns the device; callers hold a plain pointer that dangles once ForgetUsbPort runs or UsbPortOf
// replaces the device.
std::unique_ptr<UsbSerialDevice> current;
bool adapterTakenOut = false;

// Puts QEMU's adapter back once every USB test is done.
class RestoreAdapter : public ::testing::Environment {
  public:
    void TearDown() override {
        // Dropped before the adapter is plugged in again, so the two do not compete for a port
        // name.
        current.reset();
        if (adapterTakenOut) {
            AskHost("plug");
            WaitForAdapter(true);
            adapterTakenOut = false;
        }
    }
};

// Initialised before main, which registers the environment in time; GoogleTest owns and deletes
// the object.
[[maybe_unused]] const auto* const restore =
    ::testing::AddGlobalTestEnvironment(new RestoreAdapter);

}  // namespace

UsbSerialDevice* UsbPortOf(const UsbDriver& driver) {
    // Drivers are compared by address, so callers must pass the same object, not a copy.
    if (current != nullptr && &current->Driver() == &driver && !current->Node().empty())
        return current.get();
    current.reset();
    if (!adapterTakenOut) {
        const HostAnswer answer = AskHost("unplug");
        EXPECT_TRUE(answer.ok) << answer.text;
        EXPECT_TRUE(WaitForAdapter(false));
        adapterTakenOut = true;
    }
    // Under a loaded host the emulated guest can miss a device's first enumeration (seen
    // once in many runs, on pl2303): the device is made again once before the test fails.
    bool ready = false;
    for (int attempt = 1; attempt <= 2 && !ready; ++attempt) {
        // Without this, the assignment below would build the new device while the old one still
        // existed.
        current.reset();
        current = std::make_unique<UsbSerialDevice>(driver);
        ready = current->Ready() && WaitForUsbPort(*current, true);
        if (!ready && attempt == 1)
            std::printf("%s: no port came at the first attempt; making the device again\n",
                        driver.driver);
    }
    EXPECT_TRUE(ready) << driver.driver << ": no port came";
    return ready ? current.get() : nullptr;
}

void ForgetUsbPort() {
    current.reset();
}

GuestDevice::GuestDevice(const std::string& program, const std::string& tty,
                         const std::vector<std::string>& arguments) {
    static int count = 0;
    const std::string folder = "/tmp/guest-devices/" + std::to_string(++count);
    std::filesystem::create_directories(folder);
    m_log = folder + "/log";
    m_pid = ::fork();
    if (m_pid == 0) {
        const int log = ::open(m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(log, 1);
        ::dup2(log, 2);
        const int none = ::open("/dev/null", O_RDONLY);
        ::dup2(none, 0);
        // The child leaves through _exit, so it does not run the test program's exit handlers or
        // flush its copied output buffers.
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        std::vector<std::string> words = {program, "--attach", tty};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // These pointers reach into words, which must not change from here until execv.
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // A newline means the first line is complete. On a time-out m_ready stays false and the
    // destructor still ends the process.
    m_ready = posbench::testing::WaitFor([&] { return Log().find('\n') != std::string::npos; },
                                         std::chrono::seconds(10), std::chrono::milliseconds(20));
}

GuestDevice::~GuestDevice() {
    // A failed fork leaves -1 here, and kill with -1 would signal every process it may reach.
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    const auto start = std::chrono::steady_clock::now();
    // Zero means still running. The child gets about 5 s to end before SIGKILL, and the blocking
    // wait then reaps it.
    while (::waitpid(m_pid, nullptr, WNOHANG) == 0) {
        if (posbench::testing::MillisecondsSince(start) > 5000) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            break;
        }
        ::usleep(10000);
    }
}

std::string GuestDevice::Log() const {
    std::ostringstream text;
    text << std::ifstream(m_log).rdbuf();
    return text.str();
}

}  // namespace posbench::kernel
