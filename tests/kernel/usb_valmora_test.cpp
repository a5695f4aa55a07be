// Valmora on the USB serial drivers: the weight request at 7E1, the virtual scale on the
// far end of the line.
#include <gtest/gtest.h>

#include <string>

#include "tests/kernel/guest_ports.h"
#include "tests/kernel/usb_drivers.h"
#include "tests/kernel/valmora_headless.h"

namespace posbench::kernel {
namespace {

// The virtual scale's usual reply, LF 01.23 LB CR LF 00 CR ETX, as the reply box shows it.
constexpr const char* kHexReply = " 0Ah 30h 31h 2Eh 32h 33h 4Ch 42h 0Dh 0Ah 30h 30h 0Dh 03h";

class UsbValmora : public ::testing::TestWithParam<const UsbDriver*> {};

TEST_P(UsbValmora, WeighsAtSevenBitsEvenParity) {
    UsbSerialDevice* device = UsbPortOf(*GetParam());
    ASSERT_NE(device, nullptr);
    GuestDevice scale(kVirtualScale, device->FarEnd());
    ASSERT_TRUE(scale.Ready()) << scale.Log();
    Valmora valmora;
    const std::string com = ComNameOf(device->Node());
    const auto* box = valmora.Open(std::stoi(com.substr(3)), "7", "Even");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->caption, "SERIAL COMM CONFIGURATION");
    EXPECT_EQ(valmora.Weigh(), kHexReply) << scale.Log();
    EXPECT_EQ(valmora.Weigh(), kHexReply);
    valmora.ClosePort();
}

INSTANTIATE_TEST_SUITE_P(OnEachUsbDriver, UsbValmora, ::testing::ValuesIn(kUsbDrivers),
                         UsbDriverName);

}  // namespace
}  // namespace posbench::kernel
