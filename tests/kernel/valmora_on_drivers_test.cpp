// Valmora on the real drivers: weighing at 7E1 on the UART and on the USB adapter, and
// the adapter pulled out while a weight request waits for its reply.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/kernel/guest_lists.h"
#include "tests/kernel/guest_ports.h"
#include "tests/kernel/valmora_headless.h"

namespace posbench::kernel {
namespace {

// The virtual scale's usual reply, LF 01.23 LB CR LF 00 CR ETX, as the reply box shows it.
constexpr const char* kHexReply = " 0Ah 30h 31h 2Eh 32h 33h 4Ch 42h 0Dh 0Ah 30h 30h 0Dh 03h";

class ValmoraWeighs : public ::testing::TestWithParam<const GuestPort*> {};

TEST_P(ValmoraWeighs, AtSevenBitsEvenParityTheDriverKeeps) {
    const GuestPort& port = *GetParam();
    ASSERT_TRUE(WaitForAdapter(true));
    AskHostOrFail(std::string("attach ") + port.hostEnd + " virtual-scale");
    Valmora valmora;
    const auto* box = valmora.Open(PortNumberOf(port), "7", "Even");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->caption, "SERIAL COMM CONFIGURATION");
    // A pseudo-terminal would show 8 bits and no parity here: a real driver keeps 7E1.
    EXPECT_EQ(box->text,
              "Baud Rate: 9600\nBits: 7\nParity: Even\nStopBits: 1 stop bit\nEnable Parity "
              "Checking 0");
    EXPECT_EQ(valmora.Weigh(), kHexReply);
    EXPECT_EQ(valmora.Weigh(), kHexReply);
    valmora.ClosePort();
    AskHost(std::string("detach ") + port.hostEnd);
}

INSTANTIATE_TEST_SUITE_P(OnEachDriver, ValmoraWeighs, ::testing::Values(&kUart, &kAdapter),
                         [](const ::testing::TestParamInfo<const GuestPort*>& info) {
                             return std::string(info.param == &kUart ? "Uart8250" : "FtdiSio");
                         });

TEST(AdapterUnplugged, WhileValmoraWaitsForAReplyTheReadEndsAndTheSameNameWorksAfter) {
    ASSERT_TRUE(WaitForAdapter(true));
    AskHostOrFail("attach u1 virtual-scale --silent");
    Valmora valmora;
    ASSERT_EQ(ComNameOf(kAdapter), "COM3");
    ASSERT_NE(valmora.Open(3), nullptr);
    ASSERT_TRUE(posbench::scale::TheScaleLink().IsOpen());

    // The request waits up to 10 s for a reply that never comes; the adapter goes at 1.5 s.
    AskHostOrFail("unplug 1500");
    const auto start = std::chrono::steady_clock::now();
    const std::string reply = valmora.Weigh();
    const double waitedMs = posbench::testing::MillisecondsSince(start);
    EXPECT_EQ(reply, "No Data");
    EXPECT_LT(waitedMs, 8000) << "the read ran into its time-out instead of ending at the unplug";

    ASSERT_TRUE(WaitForAdapter(false));
    EXPECT_FALSE(Listed(3));
    const std::string list = DevicesList();
    EXPECT_EQ(list.find("ttyUSB"), std::string::npos) << list;

    // A second request on the handle of the adapter that went: the write fails.
    const std::size_t boxes = valmora.ui.MessageBoxes().size();
    EXPECT_EQ(valmora.Weigh(), "No Data");
    ASSERT_EQ(valmora.ui.MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(valmora.ui.MessageBoxes().back().caption, "WRITE ERROR KVD103");
    EXPECT_EQ(valmora.ui.MessageBoxes().back().text, "Failed in WriteCommand");
    valmora.ClosePort();
    EXPECT_FALSE(posbench::scale::TheScaleLink().IsOpen());

    AskHostOrFail("plug");
    ASSERT_TRUE(WaitForAdapter(true));
    EXPECT_EQ(ComNameOf(kAdapter), "COM3");
    EXPECT_TRUE(Listed(3));
    EXPECT_TRUE(ListsPresent(DevicesList(), "COM3", "/dev/ttyUSB0")) << DevicesList();
    AskHostOrFail("attach u1 virtual-scale");
    // The same running dialog, its port list as it was at the start.
    const auto* box = valmora.Open(3);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->caption, "SERIAL COMM CONFIGURATION");
    EXPECT_EQ(valmora.Weigh(), kHexReply);
    valmora.ClosePort();
    AskHost("detach u1");

    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "unplugged %.0f ms into a weight request: the read ended after %.0f ms with "
                  "\"%s\"; the next request: box \"WRITE ERROR KVD103\"; COM3 gone from the "
                  "lists, back after the replug, weighing again\n",
                  1500.0, waitedMs, reply.c_str());
    WriteOut("unplug-valmora.txt", summary);
}

}  // namespace
}  // namespace posbench::kernel
