// posbench-devices check against N virtual scales and N virtual printers, all served over
// RFC 2217 on 127.0.0.1 by this one process with the devices' own code (the scale with its
// paced 9600 7E1 line, the printer's session answering the status questions), for N = 1,
// 10, 100, 500: the time of each run against the time of checking one scale, and the
// check's peak resident memory per device above a run of one. Then 100 scales of which 10
// never answer, against one scale that never answers: the deadline must not multiply.
// Targets: 500 + 500 devices in under 2 x the time of one, under 50 KB per device.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devices/line/serial_port_server.h"
#include "devices/virtual-printer/printer_session.h"
#include "devices/virtual-scale/virtual_scale.h"
#include "platform/comm/device_namespace.h"

extern char** environ;

namespace {

using posbench::vscale::ScaleSettings;
using posbench::vscale::VirtualScale;

// Odd, so that the sorted runs have a true middle one.
constexpr int kRounds = 3;
constexpr double kTimeTarget = 2.0;
constexpr double kMemoryTargetKb = 50.0;

// Virtual printers on network lines, their device ends all served by one thread.
class PrinterFarm {
  public:
    // Needed for the early returns of main too: destroying a std::thread that is still joinable
    // ends the process.
    ~PrinterFarm() { Stop(); }
    // Starts one printer server and registers its URL under the name. Call it only before Run,
    // whose thread reads these vectors without a lock.
    bool Add(const std::string& name) {
        posbench::line::SerialPortServerConfig config;
        config.deviceLine.baud = 115200;
        config.deviceLine.flow = posbench::line::Flow::RtsCts;
        config.deviceNoun = "printer";
        auto server =
            std::make_unique<posbench::line::SerialPortServer>(config, [](const std::string&) {});
        std::string error;
        if (!server->Start(&error)) {
            std::fprintf(stderr, "printer %s: %s\n", name.c_str(), error.c_str());
            return false;
        }
        const int fd = server->TakeDeviceFd();
        auto session = std::make_unique<posbench::vprinter::PrinterSession>("", nullptr);
        // The descriptor is captured by value, so the reply goes to this printer's own line. A
        // failed write drops the reply without a retry.
        session->SetReply([fd](const uint8_t* data, size_t size) {
            if (::write(fd, data, size) < 0) return;
        });
        if (!posbench::comm::RegisterDevice(name, server->Url(), &error)) return false;
        // The vectors grow together, so index i means the same printer in each; the serving loop
        // uses this to find the session for a descriptor.
        m_fds.push_back(fd);
        m_sessions.push_back(std::move(session));
        m_servers.push_back(std::move(server));
        return true;
    }
    void Run() {
        m_thread = std::thread([this] {
            std::vector<pollfd> fds;
            // The poll list is built once, in the order of m_fds.
            for (int fd : m_fds) fds.push_back({fd, POLLIN, 0});
            while (!m_stop) {
                // The 50 ms limit lets the loop notice m_stop when no data comes.
                if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
                for (std::size_t i = 0; i < fds.size(); ++i) {
                    if (!(fds[i].revents & POLLIN)) continue;
                    uint8_t buffer[256];
                    const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                    if (n > 0) m_sessions[i]->Feed(buffer, static_cast<size_t>(n));
                }
            }
        });
    }
    // The thread is joined before the descriptors are closed, since it polls and reads them until
    // then. A second call, such as the destructor's after main's, finds no thread to join and
    // empty vectors, and does nothing.
    void Stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        for (auto& server : m_servers) server->Stop();
        for (int fd : m_fds) ::close(fd);
        m_servers.clear();
        m_fds.clear();
    }

  private:
    std::vector<std::unique_ptr<posbench::line::SerialPortServer>> m_servers;
    std::vector<std::unique_ptr<posbench::vprinter::PrinterSession>> m_sessions;
    std::vector<int> m_fds;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct Run {
    double ms = 0;
    long peakKb = 0;
    // Stays -1 when no result came back; the helper also sends -1 for a program that didn't start
    // or didn't exit normally.
    int exitCode = -1;
    int passed = 0, devices = 0;
};

// Starts the check programs from a small process forked before the devices fill this
// one: a child started from a large process counts that process's memory as its own
// peak until it runs its program.
class Launcher {
  public:
    // Forks the helper and keeps one pipe for commands and one for results. Each side closes the
    // ends it doesn't use; if the helper kept the write end of the command pipe, it would never
    // see the end of its input.
    bool Start() {
        int commands[2], results[2];
        if (::pipe(commands) != 0 || ::pipe(results) != 0) return false;
        m_pid = ::fork();
        if (m_pid < 0) return false;
        if (m_pid == 0) {
            ::close(commands[1]);
            ::close(results[0]);
            Serve(commands[0], results[1]);
            ::_exit(0);
        }
        ::close(commands[0]);
        ::close(results[1]);
        m_commands = ::fdopen(commands[1], "w");
        m_results = ::fdopen(results[0], "r");
        return m_commands && m_results;
    }
    // Closing the command pipe ends the helper's loop, so it must come before waitpid, which would
    // otherwise wait forever.
    ~Launcher() {
        if (m_commands) std::fclose(m_commands);
        if (m_results) std::fclose(m_results);
        if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
    }
    // posbench-devices check --json --from list > output: wall time, peak memory, exit.
    Run Check(const std::string& list, const std::string& output) {
        Run run;
        // The helper splits the line at white space, so neither path may contain any, and each
        // must be at most 511 characters long.
        std::fprintf(m_commands, "%s %s\n", list.c_str(), output.c_str());
        // Without the flush the command would stay in the buffer while the read below waits for
        // its answer.
        std::fflush(m_commands);
        // Blocks until the helper has waited for the program, so the output file is complete when
        // it is read.
        if (std::fscanf(m_results, "%lf %ld %d", &run.ms, &run.peakKb, &run.exitCode) != 3)
            return run;
        std::ifstream json(output);
        for (std::string line; std::getline(json, line);) {
            // Lines that start with a brace are counted as one device each; others are skipped.
            if (line.rfind("{", 0) != 0) continue;
            ++run.devices;
            if (line.find("\"passed\":true") != std::string::npos) ++run.passed;
        }
        return run;
    }

  private:
    // Runs in the helper: one command at a time, one result line for each, until the command pipe
    // closes.
    static void Serve(int commandFd, int resultFd) {
        FILE* commands = ::fdopen(commandFd, "r");
        FILE* results = ::fdopen(resultFd, "w");
        char list[512], output[512];
        while (std::fscanf(commands, "%511s %511s", list, output) == 2) {
            std::vector<std::string> args = {
                POSBENCH_DEVICES_PROGRAM, "check", "--json", "--timeout", "30", "--from", list};
            std::vector<char*> argv;
            // These pointers lead into the strings of args, which must stay unchanged until the
            // program has been spawned.
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            // Opens the output file as the program's standard output and empties it, so results of
            // an earlier run can't be counted again.
            posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC,
                                             0600);
            pid_t pid = -1;
            const auto start = std::chrono::steady_clock::now();
            const bool spawned =
                posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
            posix_spawn_file_actions_destroy(&actions);
            int status = 0;
            rusage usage{};
            // wait4 reports the usage of this one child, where getrusage would mix in the earlier
            // ones. If the spawn failed, usage stays zero and the exit code sent is -1.
            if (spawned) ::wait4(pid, &status, 0, &usage);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            std::fprintf(results, "%f %ld %d\n", ms, usage.ru_maxrss,
                         spawned && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            std::fflush(results);
        }
    }

    pid_t m_pid = -1;
    FILE* m_commands = nullptr;
    FILE* m_results = nullptr;
};

Launcher g_launcher;

Run Check(const std::string& list, const std::string& output) {
    return g_launcher.Check(list, output);
}

// The median run of kRounds, by time; the largest peak memory of them.
Run Median(const std::string& list, const std::string& output) {
    std::vector<Run> runs;
    for (int i = 0; i < kRounds; ++i) runs.push_back(Check(list, output));
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
    // Times of 210, 190 and 205 ms sort to 190, 205, 210, and index 1 gives 205. The passed count
    // and exit code stay those of this run.
    Run median = runs[runs.size() / 2];
    for (const Run& run : runs) median.peakKb = std::max(median.peakKb, run.peakKb);
    return median;
}

void WriteList(const std::string& path, const std::vector<std::string>& words) {
    std::ofstream list(path);
    for (const std::string& word : words) list << word << "\n";
}

// Returns null after printing the reason when the scale can't start; callers must check before
// using it.
std::unique_ptr<VirtualScale> StartScale(const std::string& name, ScaleSettings settings) {
    posbench::vscale::ScaleLine line;
    line.network.serve = true;  // its own paced 9600 7E1 line
    auto scale = std::make_unique<VirtualScale>(name, settings, nullptr, line);
    std::string error;
    if (!scale->Start(&error)) {
        std::fprintf(stderr, "scale %s: %s\n", name.c_str(), error.c_str());
        return nullptr;
    }
    return scale;
}

}  // namespace

int main() {
    // Every device here holds a listener, a socket pair and a wake pipe, and the check's
    // connections come on top: raise the descriptor limit as far as it goes.
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    // The soft limit may be raised up to the hard one without special rights.
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ::signal(SIGPIPE, SIG_IGN);

    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/posbench-check-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string root = pattern;
    std::filesystem::create_directories(root + "/locks");
    setenv("POSBENCH_DEVICES", (root + "/devices").c_str(), 1);
    setenv("POSBENCH_LOCK_DIR", (root + "/locks").c_str(), 1);
    const std::string list = root + "/list", output = root + "/out.json";
    // The helper passes on the environment it had when forked, so the variables above must be set
    // before this call, and the devices started after it.
    if (!g_launcher.Start()) return 1;

    const int sizes[] = {1, 10, 100, 500};
    // Takes the last entry as the largest: it sets how many devices are started and which row is
    // judged, so the sizes must stay in ascending order.
    const int most = sizes[3];
    std::vector<std::unique_ptr<VirtualScale>> scales;
    PrinterFarm printers;
    std::vector<std::string> scaleWords, printerWords;
    // All 500 pairs are started once and keep running; a smaller N only lists the first N of each
    // kind. Entry i of the word lists names device i + 1.
    for (int i = 1; i <= most; ++i) {
        const std::string scale = "SCALE" + std::to_string(i),
                          printer = "PRINTER" + std::to_string(i);
        scales.push_back(StartScale(scale, ScaleSettings{}));
        if (!scales.back() || !printers.Add(printer)) return 1;
        scaleWords.push_back("scale:" + scale);
        printerWords.push_back("printer:" + printer);
    }
    printers.Run();
    std::printf("check of N scales and N printers over RFC 2217, %d rounds each (median)\n",
                kRounds);

    // The baseline for both ratios below: one answering scale, no printer.
    WriteList(list, {scaleWords[0]});
    const Run one = Median(list, output);
    std::printf("one scale: %.1f ms, peak %ld KB\n", one.ms, one.peakKb);
    std::printf("%5s %8s %10s %8s %10s %12s %8s\n", "N", "devices", "ms", "x one", "peak KB",
                "KB/device", "passed");
    bool met = true;
    for (const int n : sizes) {
        std::vector<std::string> words(scaleWords.begin(), scaleWords.begin() + n);
        words.insert(words.end(), printerWords.begin(), printerWords.begin() + n);
        WriteList(list, words);
        const Run run = Median(list, output);
        // A run of N has 2N devices, which is 2N - 1 more than the baseline. Peaks of 8000 KB for
        // one and 33000 KB for N = 500 give 25000 / 999, about 25 KB a device. For N = 1 the
        // divisor is 1.
        const double perDevice =
            static_cast<double>(run.peakKb - one.peakKb) / static_cast<double>(2 * n - 1);
        std::printf("%5d %8d %10.1f %8.2f %10ld %12.1f %5d/%d\n", n, 2 * n, run.ms, run.ms / one.ms,
                    run.peakKb, perDevice, run.passed, run.devices);
        // Only the largest size decides; the other rows are just printed. With one scale at 200
        // ms, all 1000 devices must pass in under 400 ms.
        if (n == most)
            met =
                run.ms < kTimeTarget * one.ms && perDevice < kMemoryTargetKb && run.passed == 2 * n;
    }

    // Ten that never answer among a hundred, against one that never answers.
    ScaleSettings silent;
    silent.silent = true;
    std::vector<std::unique_ptr<VirtualScale>> quiet;
    std::vector<std::string> quietWords;
    for (int i = 1; i <= 10; ++i) {
        const std::string name = "QUIET" + std::to_string(i);
        quiet.push_back(StartScale(name, silent));
        if (!quiet.back()) return 1;
        quietWords.push_back("scale:" + name);
    }
    WriteList(list, {quietWords[0]});
    // Both silent cases are timed by a single run, not by a median.
    const Run oneSilent = Check(list, output);
    std::vector<std::string> mixed(scaleWords.begin(), scaleWords.begin() + 90);
    mixed.insert(mixed.end(), quietWords.begin(), quietWords.end());
    WriteList(list, mixed);
    const Run hundred = Check(list, output);
    std::printf(
        "one silent scale: %.1f ms; 100 scales, 10 silent: %.1f ms (%.2f x), %d/%d passed\n",
        oneSilent.ms, hundred.ms, hundred.ms / oneSilent.ms, hundred.passed, hundred.devices);
    // If one silent scale takes 3000 ms, the hundred must finish in under 6000 ms; ten such waits
    // in a row would take 30000. The count must be exactly 90, so a silent scale reported as
    // passed also misses the target.
    met = met && hundred.ms < kTimeTarget * oneSilent.ms && hundred.passed == 90;

    std::printf(
        "target (500 + 500 under %.0f x one, under %.0f KB a device; 10 silent of 100 "
        "under %.0f x one silent): %s\n",
        kTimeTarget, kMemoryTargetKb, kTimeTarget, met ? "met" : "NOT met");
    // The devices are shut down before the directory that holds their registry and lock paths is
    // removed.
    quiet.clear();
    scales.clear();
    printers.Stop();
    std::filesystem::remove_all(root);
    return met ? 0 : 1;
}
