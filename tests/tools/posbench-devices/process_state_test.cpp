// check runs hundreds of workers in one process: what they reach must neither use a
// library call that keeps its answer in shared storage nor change a setting of the
// whole process. This program stands in for both kinds of call to see them used.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/comm/device_namespace.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tools/posbench-devices/atomic_file.h"

namespace {

std::atomic<int> g_sharedPasswdLookups{0};
std::atomic<bool> g_userUnknown{false};
std::vector<mode_t> g_umasksSet;

}  // namespace

// The form that answers in storage shared by every thread: counted, and it finds nobody.
extern "C" passwd* getpwuid(uid_t) {
    ++g_sharedPasswdLookups;
    errno = ENOENT;
    return nullptr;
}

// The reentrant form, as the system's, or finding nobody (a user without a passwd entry).
extern "C" int getpwuid_r(uid_t uid, passwd* entry, char* buffer, size_t size, passwd** found) {
    using Lookup = int (*)(uid_t, passwd*, char*, size_t, passwd**);
    static const auto system = reinterpret_cast<Lookup>(::dlsym(RTLD_NEXT, "getpwuid_r"));
    if (!g_userUnknown) return system(uid, entry, buffer, size, found);
    *found = nullptr;
    return 0;
}

// Every umask set goes through here (this program runs no other thread).
extern "C" mode_t umask(mode_t mask) {
    g_umasksSet.push_back(mask);
    return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

namespace posbench::devices {
namespace {

TEST(ProcessState, TheHomeFolderIsFoundWithoutTheSharedPasswdLookup) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    ASSERT_EQ(getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found), 0);
    ASSERT_NE(found, nullptr);
    const std::string home = found->pw_dir;
    posbench::testing::ScopedEnv noHome("HOME"), noConfig("XDG_CONFIG_HOME"),
        noNamespace("POSBENCH_DEVICES");
    EXPECT_EQ(comm::DeviceNamespaceDir(), home + "/.config/posbench/devices");
    EXPECT_EQ(g_sharedPasswdLookups.load(), 0);
}

TEST(ProcessState, AUserWithoutAHomeGetsTheNamespaceUnderTheRoot) {
    posbench::testing::ScopedEnv noHome("HOME"), noConfig("XDG_CONFIG_HOME"),
        noNamespace("POSBENCH_DEVICES");
    g_userUnknown = true;
    const std::string dir = comm::DeviceNamespaceDir();
    g_userUnknown = false;
    EXPECT_THAT(dir, ::testing::MatchesRegex("/+\\.config/posbench/devices"));
}

TEST(ProcessState, TheMetricsFileGetsTheUmasksRightsWithoutTheUmaskChanging) {
    posbench::testing::TempDir dir{"posbench-metrics"};
    ASSERT_FALSE(dir.path().empty());
    const mode_t before = umask(027);
    g_umasksSet.clear();
    const std::string path = dir.path() + "/m.prom";
    std::string error;
    const bool written = ReplaceFileAtomically(path, "posbench_device_up 1\n", error);
    const std::vector<mode_t> set = g_umasksSet;
    umask(before);
    ASSERT_TRUE(written) << error;
    EXPECT_THAT(set, ::testing::Each(mode_t{027})) << "the process's umask was changed";
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(ProcessState, TemporaryFilesLeftByAnEarlierRunAreSteppedOverAndKept) {
    // An earlier run of the same process id that died mid-write left its temporary files.
    posbench::testing::TempDir dir{"posbench-metrics"};
    ASSERT_FALSE(dir.path().empty());
    const std::string path = dir.path() + "/m.prom";
    std::vector<std::string> leftovers;
    for (int i = 0; i < 32; ++i) {
        leftovers.push_back(path + "." + std::to_string(::getpid()) + "-" + std::to_string(i));
        std::ofstream(leftovers.back()) << "half";
    }
    std::string error;
    ASSERT_TRUE(ReplaceFileAtomically(path, "posbench_device_up 1\n", error)) << error;
    std::ifstream written(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "posbench_device_up 1\n");
    for (const std::string& leftover : leftovers) {
        std::ifstream kept(leftover);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "half") << leftover;
    }
    // The run leaves no temporary file of its own.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, leftovers.size() + 1);
}

}  // namespace
}  // namespace posbench::devices
