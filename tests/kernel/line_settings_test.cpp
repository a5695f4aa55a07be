// Every line setting the dialogs offer, on the 8250 and ftdi_sio drivers: what
// SetCommState asks is what the driver keeps, as GetCommState and the terminal's own
// settings both read back, or the call fails with a code and a text the user can read
// and the line stays as it was. The table of what each driver took goes to the host.
#include "serial/line_settings.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/comm/comm.h"
#include "tests/kernel/guest_ports.h"
#include "tests/kernel/offered_settings.h"

namespace posbench::kernel {
namespace {

// The terminal's own record, read beside the tool's handle.
termios2 TerminalSettings(int fd) {
    termios2 settings{};
    EXPECT_EQ(::ioctl(fd, TCGETS2, &settings), 0);
    return settings;
}

unsigned SizeBits(BYTE bits) {
    return bits == 5 ? CS5 : bits == 6 ? CS6 : bits == 7 ? CS7 : CS8;
}

unsigned ParityBits(Parity parity) {
    switch (parity) {
        case OddParity:
            return PARENB | PARODD;
        case EvenParity:
            return PARENB;
        case MarkParity:
            return PARENB | CMSPAR | PARODD;
        case SpaceParity:
            return PARENB | CMSPAR;
        default:
            return 0;
    }
}

class DriverLineSettings : public ::testing::TestWithParam<const GuestPort*> {};

TEST_P(DriverLineSettings, WhatIsAskedIsKeptOrRefusedReadably) {
    const GuestPort& port = *GetParam();
    ASSERT_TRUE(WaitForAdapter(true));
    const std::string node = NodeOf(port);
    HANDLE handle = CreateFileA(OpenPathOf(port).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << node << ": error " << GetLastError();
    // Opened after the tool's handle, which refuses a node this program holds already.
    const int beside = ::open(node.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(beside, 0);

    std::string table = std::string("# ") + port.driver + " (" + node + ")\n";
    std::vector<std::string> kept;
    for (const Setting& s : OfferedSettings()) {
        SCOPED_TRACE(Describe(s));
        DCB before{};
        ASSERT_TRUE(GetCommState(handle, &before));
        const termios2 terminalBefore = TerminalSettings(beside);
        DCB asked = before;
        posbench::serial::ApplyLineSettings(asked, s.baud, s.parity, s.dataBits, s.stopBits,
                                            s.flow);
        const BOOL ok = SetCommState(handle, &asked);
        const DWORD error = GetLastError();
        const std::string text = ok ? "" : ErrorText(error);
        DCB after{};
        ASSERT_TRUE(GetCommState(handle, &after));
        const termios2 terminal = TerminalSettings(beside);

        if (ok) {
            const double rate = after.BaudRate;
            EXPECT_NEAR(rate, s.baud, s.baud * 0.03);
            EXPECT_EQ(after.ByteSize, s.dataBits);
            EXPECT_EQ(after.Parity, s.parity);
            EXPECT_EQ(after.StopBits, s.stopBits);
            EXPECT_EQ(after.fOutxCtsFlow & 1, s.flow == CtsRtsFlowControl ? 1u : 0u);
            EXPECT_EQ(after.fOutX & 1, s.flow == XonXoffFlowControl ? 1u : 0u);
            EXPECT_EQ(after.fInX & 1, s.flow == XonXoffFlowControl ? 1u : 0u);
            EXPECT_EQ(terminal.c_cflag & CSIZE, SizeBits(s.dataBits));
            EXPECT_EQ(terminal.c_cflag & (PARENB | PARODD | CMSPAR), ParityBits(s.parity));
            EXPECT_EQ((terminal.c_cflag & CSTOPB) != 0, s.stopBits != OneStopBit);
            EXPECT_EQ((terminal.c_cflag & CRTSCTS) != 0, s.flow == CtsRtsFlowControl);
            EXPECT_EQ((terminal.c_iflag & (IXON | IXOFF)) == (IXON | IXOFF),
                      s.flow == XonXoffFlowControl);
            EXPECT_NEAR(static_cast<double>(terminal.c_ospeed), s.baud, s.baud * 0.03);
            char rateText[32] = "";
            if (after.BaudRate != s.baud)
                std::snprintf(rateText, sizeof rateText, " (runs at %u)",
                              static_cast<unsigned>(after.BaudRate));
            table += Describe(s) + ": kept" + rateText + "\n";
            kept.push_back(Describe(s));
        } else {
            EXPECT_TRUE(error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED)
                << "error " << error;
            EXPECT_FALSE(text.empty());
            // All or nothing: the line is as it was.
            EXPECT_EQ(after.BaudRate, before.BaudRate);
            EXPECT_EQ(after.ByteSize, before.ByteSize);
            EXPECT_EQ(after.Parity, before.Parity);
            EXPECT_EQ(after.StopBits, before.StopBits);
            EXPECT_EQ(terminal.c_cflag, terminalBefore.c_cflag);
            EXPECT_EQ(terminal.c_iflag, terminalBefore.c_iflag);
            table +=
                Describe(s) + ": refused, error " + std::to_string(error) + " \"" + text + "\"\n";
        }
    }
    ::close(beside);
    CloseHandle(handle);
    WriteOut(std::string("line-settings-") + port.driver + ".txt", table);
    std::printf("%s", table.c_str());

    // What the tools need of every port.
    for (const char* needed : {"9600 8N1", "9600 7E1", "115200 8N1 CTS/RTS", "9600 8N1 XON/XOFF"})
        EXPECT_NE(std::find(kept.begin(), kept.end(), needed), kept.end()) << needed;
}

INSTANTIATE_TEST_SUITE_P(OnEachDriver, DriverLineSettings, ::testing::Values(&kUart, &kAdapter),
                         [](const ::testing::TestParamInfo<const GuestPort*>& info) {
                             return std::string(info.param == &kUart ? "Uart8250" : "FtdiSio");
                         });

}  // namespace
}  // namespace posbench::kernel
