// Our line record on its way to the system and back: every member of the system's DCB
// that the logic did not change, reserved bits included, goes back as it was read. The
// system's GetCommState and SetCommState are replaced by a line whose record the test
// chose, byte by byte.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/comm/win32/kernel32_calls.h"
#include "platform/comm/win32/system_comm_state.h"

namespace {

namespace k32 = posbench::comm::win32;

struct ChosenLine : k32::SystemCommState {
    ::DCB read{};
    std::vector<::DCB> applied;
    BOOL GetCommState(HANDLE, ::DCB* dcb) override {
        *dcb = read;
        return TRUE;
    }
    BOOL SetCommState(HANDLE, ::DCB* dcb) override {
        applied.push_back(*dcb);
        return TRUE;
    }
};

// A record with every byte `fill`: each flag, each reserved bit and the padding set or
// clear by the pattern, so that a member dropped on the way shows.
::DCB Filled(unsigned char fill) {
    ::DCB dcb;
    std::memset(&dcb, fill, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    return dcb;
}

// The system's record has no padding: equal bytes are equal members.
bool SameBytes(const ::DCB& a, const ::DCB& b) {
    static_assert(sizeof(::DCB) == 28);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(CommStateRecord, WhatWasReadGoesBackUnchanged) {
    for (unsigned char fill : {0xFF, 0xA5, 0x5A, 0x00}) {
        SCOPED_TRACE(static_cast<int>(fill));
        ChosenLine line;
        line.read = Filled(fill);
        const k32::ScopedSystemCommState installed(line);
        posbench::comm::DCB ours;
        HANDLE handle = reinterpret_cast<HANDLE>(0x1234);
        ASSERT_TRUE(k32::GetCommState(handle, &ours));
        ASSERT_TRUE(k32::SetCommState(handle, &ours));
        ASSERT_EQ(line.applied.size(), 1u);
        EXPECT_TRUE(SameBytes(line.applied[0], line.read));
        EXPECT_EQ(line.applied[0].wReserved1, line.read.wReserved1);
        EXPECT_EQ(line.applied[0].fDummy2, line.read.fDummy2);
        EXPECT_EQ(line.applied[0].wReserved, line.read.wReserved);
    }
}

TEST(CommStateRecord, OnlyTheChangedMembersDiffer) {
    ChosenLine line;
    line.read = Filled(0xA5);
    const k32::ScopedSystemCommState installed(line);
    posbench::comm::DCB ours;
    HANDLE handle = reinterpret_cast<HANDLE>(0x1234);
    ASSERT_TRUE(k32::GetCommState(handle, &ours));
    ours.BaudRate = 9600;
    ours.ByteSize = 7;
    ours.fDsrSensitivity = 0;
    ASSERT_TRUE(k32::SetCommState(handle, &ours));
    ASSERT_EQ(line.applied.size(), 1u);
    ::DCB expected = line.read;
    expected.BaudRate = 9600;
    expected.ByteSize = 7;
    expected.fDsrSensitivity = 0;
    EXPECT_TRUE(SameBytes(line.applied[0], expected));
}

}  // namespace
