// Started by the launch tests: writes what it was given into probe.out in its working
// directory. The file appears whole (written aside, then renamed), so a test that sees it
// can read it at once.
#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    std::string report = "pid " + std::to_string(getpid()) + "\n";
    char cwd[PATH_MAX];
    report += std::string("cwd ") + (getcwd(cwd, sizeof cwd) ? cwd : "?") + "\n";
    for (int i = 1; i < argc; ++i) report += std::string("arg ") + argv[i] + "\n";
    char stdinTarget[PATH_MAX] = {};
    if (readlink("/proc/self/fd/0", stdinTarget, sizeof stdinTarget - 1) > 0) {
        report += std::string("stdin ") + stdinTarget + "\n";
    }
    if (DIR* fds = opendir("/proc/self/fd")) {
        while (const dirent* entry = readdir(fds)) {
            const int fd = std::atoi(entry->d_name);
            if (entry->d_name[0] != '.' && fd > 2 && fd != dirfd(fds)) {
                report += "fd " + std::to_string(fd) + "\n";
            }
        }
        closedir(fds);
    }
    FILE* out = std::fopen("probe.tmp", "w");
    if (out == nullptr) return 1;
    std::fputs(report.c_str(), out);
    std::fclose(out);
    return std::rename("probe.tmp", "probe.out") == 0 ? 0 : 1;
}
