#pragma once
// Test fixtures: a private device namespace for the whole test, and a device in it
// backed by a pseudo-terminal whose master end the test plays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/comm/comm.h"
#include "platform/comm/device_namespace.h"
#include "platform/comm/pty_pair.h"
#include "tests/support/private_namespace.h"
#include "tests/support/timing.h"

namespace posbench::testing {

// A PrivateNamespace from SetUp to TearDown, its paths as members.
class PrivateNamespaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        names_.emplace();
        ASSERT_FALSE(names_->root.empty()) << "no temporary directory";
        root_ = names_->root;
        dir_ = names_->dir;
        lockDir_ = names_->lockDir;
    }
    void TearDown() override { names_.reset(); }

    std::string root_;
    std::string dir_;
    std::string lockDir_;

  private:
    std::optional<PrivateNamespace> names_;
};

// A pseudo-terminal registered as COM7; tests open it as "\\.\COM7".
class PtyDevice : public PrivateNamespaceTest {
  protected:
    static constexpr const char* kPath = "\\\\.\\COM7";

    void SetUp() override {
        PrivateNamespaceTest::SetUp();
        std::string error;
        pty_ = posbench::comm::PtyPair::Open(&error);
        ASSERT_TRUE(pty_) << error;
        ASSERT_TRUE(posbench::comm::RegisterDevice("COM7", pty_->SlavePath(), &error)) << error;
    }
    void TearDown() override {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        pty_.reset();
        PrivateNamespaceTest::TearDown();
    }

    static HANDLE OpenDevice() {
        return CreateFileA(kPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    }
    void OpenOrFail() {
        handle_ = OpenDevice();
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
            if (::poll(&watched, 1, 2000) <= 0) break;
            char buffer[256];
            const ssize_t n = ::read(pty_->MasterFd(), buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    }

    std::optional<posbench::comm::PtyPair> pty_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace posbench::testing
