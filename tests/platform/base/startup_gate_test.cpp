/*
 * Times WaitForStartupGate with the gate open, opened by another thread during the wait, and held
 * past the limit. The gate is shared by the whole process, so each test leaves it open for the
 * next.
 */
#include "platform/base/startup_gate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The bounds are generous: these say which event ended the wait, not how precisely.
TEST(StartupGate, AGateNeverHeldLetsTheWaiterGoAtOnce) {
    posbench::OpenStartupGate();
    const auto start = Clock::now();
    posbench::WaitForStartupGate(2000ms);
    EXPECT_LT(MsSince(start), 500);
}

TEST(StartupGate, TheWaiterGoesWhenTheGateOpensNotAtTheLimit) {
    posbench::HoldStartupGate();
    const auto start = Clock::now();
    std::thread opener([] {
        std::this_thread::sleep_for(100ms);
        posbench::OpenStartupGate();
    });
    posbench::WaitForStartupGate(5000ms);
    const double waited = MsSince(start);
    opener.join();
    EXPECT_GE(waited, 90);
    // Half the 5000 ms limit: a shorter wait shows that the opening ended it, not the limit.
    EXPECT_LT(waited, 2500);
}

TEST(StartupGate, AGateThatStaysHeldHoldsTheWaiterOnlyUntilTheLimit) {
    posbench::HoldStartupGate();
    const auto start = Clock::now();
    posbench::WaitForStartupGate(200ms);
    const double waited = MsSince(start);
    // Opened after the time is taken, so the limit alone ended the wait.
    posbench::OpenStartupGate();
    EXPECT_GE(waited, 195);
    EXPECT_LT(waited, 2000);
}

}  // namespace
