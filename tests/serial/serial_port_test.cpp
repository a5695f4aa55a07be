/*
 * Exercises CSerialPort on a pseudo-terminal: the port opens the slave end under the name COM5,
 * and the test plays the device through the master end. Covered are failed opens with their
 * message box, the settings that reach the line, transfers with time-outs, and the release of the
 * handle by Close and by the destructor. Settings stay on the line between two opens, and several
 * tests use that by opening the port once to prepare a known state.
 */
#include "serial/serial_port.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/comm/device_namespace.h"
#include "platform/comm/pty_pair.h"
#include "tests/support/private_namespace.h"
#include "tests/support/recording_boxes.h"

namespace {

using posbench::testing::PrivateNamespace;

// COM5 is a pseudo-terminal in a namespace of the test's own. A pseudo-terminal holds
// the rate, the stop bits and the flow-control flags, but no framing: it always reads
// back 8 data bits without parity.
class SerialPortTest : public ::testing::Test {
  protected:
    // The pair is kept in a member so that the master end stays open for the whole test. A fatal
    // failure here makes gtest skip the test body.
    void SetUp() override {
        std::string error;
        m_pty = posbench::comm::PtyPair::Open(&error);
        ASSERT_TRUE(m_pty) << error;
        ASSERT_TRUE(posbench::comm::RegisterDevice("COM5", m_pty->SlavePath(), &error)) << error;
    }

    void ExpectOneErrorBox(const std::string& text) {
        // Fatal within this helper, because the lines below index the first box.
        ASSERT_EQ(m_boxes.boxes.size(), 1u);
        const auto& box = m_boxes.boxes[0];
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.type, MB_OK | MB_ICONINFORMATION);
        EXPECT_EQ(box.text, text);
    }

    PrivateNamespace m_namespace;
    posbench::testing::RecordingBoxes m_boxes;
    std::optional<posbench::comm::PtyPair> m_pty;
};

TEST_F(SerialPortTest, MissingDeviceShowsTheSystemTextAndStaysClosed) {
    // None of these numbers is registered. Even 0 and -1 are not rejected beforehand: they fail
    // like any missing device, with the system's text.
    for (int port : {0, 6, 300, -1}) {
        SCOPED_TRACE(port);
        // The recorder is shared by all rounds, and each round expects exactly one box.
        m_boxes.boxes.clear();
        CSerialPort serial;
        // Overlapped mode is asked for on purpose, so that the flag staying FALSE below means
        // something.
        EXPECT_EQ(serial.Open(port, 9600, NoParity, 8, OneStopBit, NoFlowControl, TRUE), FALSE);
        EXPECT_FALSE(serial.IsOpen());
        EXPECT_EQ(serial.m_hPort, INVALID_HANDLE_VALUE);
        EXPECT_EQ(serial.m_bOverlapped, FALSE) << "a failed open does not take the flag";
        ExpectOneErrorBox("No such file or directory");
    }
}

TEST_F(SerialPortTest, PortHeldElsewhereShowsTheSystemText) {
    CSerialPort holder;
    ASSERT_TRUE(holder.Open(5, 9600, NoParity, 8, OneStopBit, NoFlowControl, FALSE));
    EXPECT_TRUE(m_boxes.boxes.empty());

    CSerialPort second;
    // Ports are opened exclusively, and this holds between two objects of the same process as
    // well.
    EXPECT_EQ(second.Open(5, 9600, NoParity, 8, OneStopBit, NoFlowControl, FALSE), FALSE);
    EXPECT_FALSE(second.IsOpen());
    ExpectOneErrorBox("Device or resource busy");
}

TEST_F(SerialPortTest, OpenAppliesTheSettingsTheLineCanHold) {
    CSerialPort serial;
    ASSERT_TRUE(serial.Open(5, 19200, EvenParity, 7, TwoStopBits, XonXoffFlowControl, FALSE));
    EXPECT_TRUE(serial.IsOpen());
    DCB dcb;
    ASSERT_TRUE(serial.GetState(dcb));
    EXPECT_EQ(dcb.BaudRate, 19200u);
    EXPECT_EQ(dcb.StopBits, TWOSTOPBITS);
    EXPECT_EQ(dcb.fOutX, 1u);
    EXPECT_EQ(dcb.fInX, 1u);
    EXPECT_EQ(dcb.XonChar, 0x11);
    EXPECT_EQ(dcb.XoffChar, 0x13);
    EXPECT_EQ(dcb.XonLim, 100);
    EXPECT_EQ(dcb.XoffLim, 100);
    EXPECT_EQ(dcb.fDsrSensitivity, 0u);
    EXPECT_EQ(dcb.fOutxCtsFlow, 0u);
    // What a pseudo-terminal cannot hold.
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, NOPARITY);
}

TEST_F(SerialPortTest, UnknownCodesLeaveTheLineAsItWas) {
    {
        CSerialPort first;
        // Leaves two stop bits and XON/XOFF on the line. The open master end keeps the terminal
        // and its settings alive after this port is closed.
        ASSERT_TRUE(first.Open(5, 2400, NoParity, 8, TwoStopBits, XonXoffFlowControl, FALSE));
    }
    CSerialPort serial;
    // Parity 5, stop bits 3 and flow control 6 are each one past the last known code.
    ASSERT_TRUE(serial.Open(5, 4800, static_cast<Parity>(5), 8, static_cast<StopBits>(3),
                            static_cast<FlowControl>(6), FALSE));
    DCB dcb;
    ASSERT_TRUE(serial.GetState(dcb));
    EXPECT_EQ(dcb.BaudRate, 4800u) << "the rate is still applied";
    EXPECT_EQ(dcb.StopBits, TWOSTOPBITS) << "stop bits 3 keeps the line's";
    EXPECT_EQ(dcb.fOutX, 1u) << "flow control 6 keeps the line's XON/XOFF";
    EXPECT_EQ(dcb.fInX, 1u);
    EXPECT_EQ(dcb.fDsrSensitivity, 0u);
}

TEST_F(SerialPortTest, SettingsTheDriverRefusesStillOpen) {
    {
        // Puts the line into a known state that differs from the next request in rate and stop
        // bits.
        CSerialPort first;
        ASSERT_TRUE(first.Open(5, 2400, NoParity, 8, OneStopBit, NoFlowControl, FALSE));
    }
    // 9 data bits cannot be held, so the whole configuration is refused, rate included.
    CSerialPort serial;
    // TRUE means only that the device was opened. A caller who needs to know whether the settings
    // were taken must read them back with GetState.
    EXPECT_EQ(serial.Open(5, 9600, NoParity, 9, TwoStopBits, NoFlowControl, FALSE), TRUE);
    EXPECT_TRUE(serial.IsOpen());
    EXPECT_TRUE(m_boxes.boxes.empty());
    DCB dcb;
    ASSERT_TRUE(serial.GetState(dcb));
    EXPECT_EQ(dcb.BaudRate, 2400u);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
}

TEST_F(SerialPortTest, TransfersReturnTheirCounts) {
    CSerialPort serial;
    ASSERT_TRUE(serial.Open(5, 9600, NoParity, 8, OneStopBit, NoFlowControl, FALSE));
    COMMTIMEOUTS timeouts;
    ASSERT_TRUE(serial.GetTimeouts(timeouts));
    // With no gap limit and no share per byte, a read ends after 50 ms in all, whatever size is
    // asked for.
    timeouts.ReadIntervalTimeout = 0;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 50;
    ASSERT_TRUE(serial.SetTimeouts(timeouts));
    COMMTIMEOUTS back;
    ASSERT_TRUE(serial.GetTimeouts(back));
    EXPECT_EQ(back, timeouts);

    EXPECT_EQ(serial.Write("abc", 3), 3u);
    char peer[8] = {};
    ASSERT_EQ(::read(m_pty->MasterFd(), peer, sizeof peer), 3);
    EXPECT_EQ(std::string(peer, 3), "abc");

    ASSERT_EQ(::write(m_pty->MasterFd(), "xyz", 3), 3);
    char buffer[16] = {};
    // Sixteen bytes are asked for and three are there: the read returns those three when its time
    // is up, and does not treat the short count as a failure.
    EXPECT_EQ(serial.Read(buffer, sizeof buffer), 3u);
    EXPECT_EQ(std::string(buffer, 3), "xyz");

    // Nothing arriving: 0 once the time-out has passed.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(serial.Read(buffer, sizeof buffer), 0u);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound allows 10 ms of timer slack below the 50 ms, the upper one a heavily loaded
    // machine.
    EXPECT_GE(waited, std::chrono::milliseconds(40));
    EXPECT_LT(waited, std::chrono::seconds(3));

    // A pseudo-terminal has no modem lines: a failure result, nothing more.
    EXPECT_EQ(serial.SetDTR(), FALSE);
    EXPECT_EQ(serial.SetRTS(), FALSE);
    EXPECT_TRUE(serial.IsOpen());
}

TEST_F(SerialPortTest, CloseTwiceAndDestructionRelease) {
    {
        CSerialPort serial;
        ASSERT_TRUE(serial.Open(5, 9600, NoParity, 8, OneStopBit, NoFlowControl, TRUE));
        EXPECT_EQ(serial.m_bOverlapped, TRUE);
        EXPECT_EQ(serial.Close(), TRUE);
        EXPECT_FALSE(serial.IsOpen());
        // Close also resets the mode, so it does not carry over to the next Open.
        EXPECT_EQ(serial.m_bOverlapped, FALSE);
        EXPECT_EQ(serial.Close(), TRUE) << "nothing to release";
        EXPECT_FALSE(serial.IsOpen());

        ASSERT_TRUE(serial.Open(5, 9600, NoParity, 8, OneStopBit, NoFlowControl, FALSE));
    }  // destroyed while open
    CSerialPort next;
    // Had the destructor kept the handle, this open would be refused as busy and an error box
    // recorded.
    EXPECT_TRUE(next.Open(5, 9600, NoParity, 8, OneStopBit, NoFlowControl, FALSE));
    EXPECT_TRUE(m_boxes.boxes.empty());
}

TEST_F(SerialPortTest, FailedCloseStillGivesUpTheHandle) {
    CSerialPort serial;
    ASSERT_TRUE(serial.Open(5, 9600, NoParity, 8, OneStopBit, NoFlowControl, FALSE));
    ASSERT_TRUE(CloseHandle(serial.m_hPort));  // behind the object's back
    // The failure is reported, yet the object forgets the handle anyway. Keeping it would leave
    // IsOpen true for a handle that no longer exists.
    EXPECT_EQ(serial.Close(), FALSE);
    EXPECT_FALSE(serial.IsOpen());
}

TEST(SerialClasses, RunTimeClassAndCompletionHook) {
    CSerialPort serial;
    EXPECT_STREQ(serial.GetRuntimeClass()->m_lpszClassName, "CSerialPort");
    EXPECT_TRUE(serial.IsKindOf(RUNTIME_CLASS(CObject)));
    CSerialException exception;
    EXPECT_STREQ(exception.GetRuntimeClass()->m_lpszClassName, "CSerialException");
    EXPECT_TRUE(exception.IsKindOf(RUNTIME_CLASS(CException)));
    EXPECT_FALSE(exception.IsKindOf(RUNTIME_CLASS(CSerialPort)));
    // The default hook owns the record it is given (the leak checker sees otherwise).
    serial.OnTransferComplete(0, 0, new OVERLAPPED);
}

}  // namespace
