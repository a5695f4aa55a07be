/*
 * Isolates device tests from the machine's real devices and locks. PrivateNamespace points the
 * environment at a fresh temporary directory and puts the device variable back afterwards;
 * PtyDevice builds on it, registering a pseudo-terminal there. A test opens the slave end through
 * CreateFileA and plays the peer on the master end with PeerWrite and PeerRead.
 */
#pragma once
// Test fixtures: a private device namespace in a temporary directory, and a device in it
// backed by a pseudo-terminal whose master end the test plays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/comm/comm.h"
#include "platform/comm/device_namespace.h"
#include "platform/comm/pty_pair.h"
#include "tests/tools/scoped_env.h"

namespace posbench::comm::testing {

class PrivateNamespace : public ::testing::Test {
  protected:
    void SetUp() override {
        // saved_ stays empty when the variable was unset, so TearDown can tell unset from set but
        // empty.
        if (const char* old = std::getenv("POSBENCH_DEVICES")) saved_ = old;
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/posbench-comm-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        // Only named here, not created, unlike the lock directory.
        dir_ = root_ + "/devices";
        ::setenv("POSBENCH_DEVICES", dir_.c_str(), 1);
        // UUCP lock files go to a private directory too.
        lockDir_ = root_ + "/locks";
        std::filesystem::create_directory(lockDir_);
        lockDirEnv_.emplace("POSBENCH_LOCK_DIR", lockDir_);
    }
    void TearDown() override {
        lockDirEnv_.reset();
        if (saved_) {
            ::setenv("POSBENCH_DEVICES", saved_->c_str(), 1);
        } else {
            ::unsetenv("POSBENCH_DEVICES");
        }
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::string root_;
    std::string dir_;
    std::string lockDir_;
    std::optional<std::string> saved_;
    std::optional<posbench::testing::ScopedEnv> lockDirEnv_;
};

// A pseudo-terminal registered as COM7; tests open it as "\\.\COM7".
class PtyDevice : public PrivateNamespace {
  protected:
    static constexpr const char* kPath = "\\\\.\\COM7";

    void SetUp() override {
        PrivateNamespace::SetUp();
        std::string error;
        pty_ = PtyPair::Open(&error);
        ASSERT_TRUE(pty_) << error;
        ASSERT_TRUE(RegisterDevice("COM7", pty_->SlavePath(), &error)) << error;
    }
    void TearDown() override {
        // Runs before the pseudo-terminal and the directory go. A test that closes handle_ itself
        // must set it back to INVALID_HANDLE_VALUE, or it is closed twice here.
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        pty_.reset();
        PrivateNamespace::TearDown();
    }

    static HANDLE OpenDevice() {
        return CreateFileA(kPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    }
    void OpenOrFail() {
        handle_ = OpenDevice();
        // A failed assertion returns from this helper only; the calling test runs on unless it
        // checks for the failure.
        ASSERT_NE(handle_, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    }
    void PeerWrite(const std::string& bytes) {
        ASSERT_EQ(::write(pty_->MasterFd(), bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }
    // What the device sent to the peer within a short while.
    std::string PeerRead(size_t count) {
        std::string got;
        while (got.size() < count) {
            pollfd watched{pty_->MasterFd(), POLLIN, 0};
            // The 2000 ms limit applies to each wait, not to the whole call, so bytes that trickle
            // in can stretch it. A time-out or error ends the loop with what has arrived, possibly
            // fewer than count bytes.
            if (::poll(&watched, 1, 2000) <= 0) break;
            char buffer[256];
            // Reads whatever is pending, so the result can exceed count: asking for 3 with 10
            // waiting can return all 10.
            const ssize_t n = ::read(pty_->MasterFd(), buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    }

    std::optional<PtyPair> pty_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The steady clock is unaffected by changes to the system time. Fractions are kept: 1500
// microseconds give 1.5.
inline double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace posbench::comm::testing
