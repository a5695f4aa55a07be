#pragma once
// The guest's USB printer: a printer gadget on dummy_hcd, made by the project's own set-up
// script, whose host end the real usblp driver gives as /dev/usb/lp0 and whose device end
// is /dev/g_printer0. And the guest's parallel port (parport_pc and lp, QEMU's -parallel)
// as /dev/lp0, its far end a file of the host's output folder.
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/kernel/guest_ports.h"
#include "tests/support/timing.h"

namespace posbench::kernel {

inline const std::string kUsbPrinterNode = "/dev/usb/lp0";
inline const std::string kGadgetEndNode = "/dev/g_printer0";
inline const std::string kParallelNode = "/dev/lp0";
// What the parallel port's far end received.
inline const std::string kParallelFarEnd = kOutDir + "/parallel-port.bin";
// The ID the gadget gives; the host must read it as it is.
inline const std::string kGadgetId = "MFG:Bench Printers;MDL:BP-80 Receipt;CMD:ESC/POS;";

struct ScriptResult {
    int code = -1;
    std::string output;
};

// scripts/usb-printer-gadget.sh ARGS, its exit code and what it printed (both streams).
inline ScriptResult GadgetScript(const std::string& args) {
    ScriptResult result;
    const std::string command =
        "bash " POSBENCH_SOURCE_DIR "/scripts/usb-printer-gadget.sh " + args + " 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    if (out == nullptr) return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) result.output += buffer;
    const int status = ::pclose(out);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline bool NodePresent(const std::string& node) {
    struct stat info {};
    return ::stat(node.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// Waits until node is there (or gone); enumeration takes about half a second.
inline bool WaitForNode(const std::string& node, bool present) {
    return posbench::testing::WaitFor([&] { return NodePresent(node) == present; },
                                      std::chrono::seconds(10), std::chrono::milliseconds(10));
}

// The name the tools offer for node, once they offer one.
inline std::string WaitForNameOf(const std::string& node) {
    std::string name;
    posbench::testing::WaitFor([&] { return !(name = ComNameOf(node)).empty(); },
                               std::chrono::seconds(10), std::chrono::milliseconds(10));
    return name;
}

// The port status usblp reads from the printer (LPGETSTATUS), -1 when it cannot.
inline int ClassStatus() {
    const int fd = ::open(kUsbPrinterNode.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    int status = 0;
    const bool read = ::ioctl(fd, LPGETSTATUS, &status) == 0;
    ::close(fd);
    return read ? status & 0xff : -1;
}

// Waits until the status the host reads is expected; the last one read.
inline int WaitForClassStatus(int expected) {
    int status = -1;
    posbench::testing::WaitFor([&] { return (status = ClassStatus()) == expected; },
                               std::chrono::seconds(5), std::chrono::milliseconds(20));
    return status;
}

// The printer's side of the gadget: holds /dev/g_printer0 open and, while reading, keeps
// every byte the host sent. One that holds it without reading is a printer that stopped
// taking paper. Close it at an unplug, never after the next plug-in (a kernel BUG).
class GadgetEnd {
  public:
    explicit GadgetEnd(bool reading = true) : m_reading(reading) {
        m_fd = ::open(kGadgetEndNode.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (m_fd >= 0) m_thread = std::thread([this] { Run(); });
    }
    ~GadgetEnd() { Close(); }
    bool IsOpen() const { return m_fd >= 0; }
    void StartReading() { m_reading = true; }
    void Close() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    std::string Received() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_received;
    }
    // Waits until at least count bytes came, or nothing more comes for quietMs.
    std::string WaitForBytes(std::size_t count, int quietMs = 3000) {
        std::size_t seen = 0;
        auto last = std::chrono::steady_clock::now();
        while (posbench::testing::MillisecondsSince(last) < quietMs) {
            const std::size_t now = Received().size();
            if (now >= count) break;
            if (now != seen) {
                seen = now;
                last = std::chrono::steady_clock::now();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return Received();
    }

  private:
    void Run() {
        char buffer[8192];
        while (!m_stop) {
            if (!m_reading) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0) continue;
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n > 0) {
                std::lock_guard<std::mutex> guard(m_lock);
                m_received.append(buffer, static_cast<std::size_t>(n));
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }

    int m_fd = -1;
    std::atomic<bool> m_reading;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::string m_received;
    std::thread m_thread;
};

// virtual-printer --attach on a device end (the printer gadget's unless told), run in the
// guest; its output is kept in a file of the output folder.
class AttachedVirtualPrinter {
  public:
    AttachedVirtualPrinter(const std::vector<std::string>& options, const std::string& log,
                           const std::string& node = kGadgetEndNode)
        : m_log(kOutDir + "/" + log) {
        std::vector<std::string> words = {POSBENCH_VIRTUAL_PRINTER, "--attach", node};
        words.insert(words.end(), options.begin(), options.end());
        m_pid = ::fork();
        if (m_pid == 0) {
            const int out = ::open(m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(out, 2);
            std::vector<char*> argv;
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~AttachedVirtualPrinter() { Stop(); }
    // Its exit code once it ended within limitMs; -1 while it still runs.
    int WaitForExit(int limitMs) {
        int code = -1;
        posbench::testing::WaitFor(
            [&] {
                int status = 0;
                if (m_pid <= 0 || ::waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
                m_pid = -1;
                code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return true;
            },
            std::chrono::milliseconds(limitMs));
        return code;
    }
    void Stop() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    std::string Log() const {
        std::ifstream in(m_log);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    std::string m_log;
    pid_t m_pid = -1;
};

}  // namespace posbench::kernel
