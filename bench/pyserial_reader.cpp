/*
 * Runs short Python programs as child processes and collects what they print through a pipe. The
 * availability check needs just the exit status, while the timed reads are parsed back from the
 * printed lines.
 */
#include "bench/pyserial_reader.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

extern char** environ;

namespace posbench::bench {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

// Each line holds the end time, then the number of bytes read. On Linux monotonic_ns reads
// CLOCK_MONOTONIC, so its values compare directly with times taken in another process.
constexpr const char* kScript = R"(import sys, time, serial
port = serial.Serial(sys.argv[1], timeout=10.048, inter_byte_timeout=0.1)
for i in range(int(sys.argv[2])):
    port.write(b"W\r")
    data = port.read(16)
    print(time.monotonic_ns(), len(data), flush=True)
    time.sleep(0.02)
)";

// Runs python3 with args, its output into out; the exit status.
int RunPython(std::vector<std::string> args, std::string* out) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    args.insert(args.begin(), kPython);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, kPython, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or the loop below would never see end of file.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return -1;
    }
    char buffer[512];
    ssize_t n;
    // Drained even when out is null, and before waitpid, so a child with much output cannot block
    // on a full pipe.
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        if (out) out->append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives -1, like a failed spawn.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool PyserialAvailable() {
    return RunPython({"-c", "import serial"}, nullptr) == 0;
}

std::optional<std::vector<int64_t>> RunPyserialReads(const std::string& path, int count) {
    std::string out;
    if (RunPython({"-c", kScript, path, std::to_string(count)}, &out) != 0) return std::nullopt;
    std::vector<int64_t> ends;
    long long end = 0;
    int length = 0;
    const char* cursor = out.c_str();
    int used = 0;
    // %n stores the characters consumed and is not counted in the result, hence 2. "1500 14\n"
    // sets used to 8, which moves the cursor to the next line.
    while (std::sscanf(cursor, "%lld %d\n%n", &end, &length, &used) == 2) {
        ends.push_back(end);
        cursor += used;
    }
    return ends;
}

}  // namespace posbench::bench
