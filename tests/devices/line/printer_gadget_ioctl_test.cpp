// The printer gadget's ioctl numbers as the kernel takes them, written out by hand:
// direction (2 read, 3 read and write) in the top two bits, a one-byte argument, 'g'
// (0x67) and the number.
#include "devices/line/printer_gadget_ioctl.h"

#include <gtest/gtest.h>

namespace posbench::line {
namespace {

TEST(PrinterGadgetIoctl, NumbersAreTheKernels) {
    EXPECT_EQ(kGetPrinterStatus, 0x80016721ul);
    EXPECT_EQ(kSetPrinterStatus, 0xC0016722ul);
}

}  // namespace
}  // namespace posbench::line
