#pragma once
// The USB serial drivers the tier runs the tools on, one device end at a time: the
// adapter of the current driver is made on first use and kept for the next test of
// the same driver. Meanwhile QEMU's FTDI adapter is out, so the port is ttyUSB0 or
// ttyACM0 and COM3 names it alone; the adapter comes back when the tests end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kernel/usb_serial_device.h"

namespace posbench::kernel {

inline const std::vector<const UsbDriver*> kUsbDrivers = {&kCdcAcm, &kCp210x, &kCh341, &kPl2303};

// The device of that driver, plugged in and named; nullptr (with a failure) if it could
// not be made.
UsbSerialDevice* UsbPortOf(const UsbDriver& driver);
// Removes the current device, so the next use makes it anew.
void ForgetUsbPort();

inline std::string UsbDriverName(const ::testing::TestParamInfo<const UsbDriver*>& info) {
    std::string name = info.param->driver;
    return name == "cdc_acm"  ? "CdcAcm"
           : name == "cp210x" ? "Cp210x"
           : name == "ch341"  ? "Ch341"
                              : "Pl2303";
}

// A virtual device run in the guest, serving the far end of a USB port (--attach).
class GuestDevice {
  public:
    GuestDevice(const std::string& program, const std::string& tty,
                const std::vector<std::string>& arguments = {});
    ~GuestDevice();
    GuestDevice(const GuestDevice&) = delete;
    GuestDevice& operator=(const GuestDevice&) = delete;
    // Whether it said it serves the tty (its first line).
    bool Ready() const { return m_ready; }
    std::string Log() const;

  private:
    std::string m_log;
    int m_pid = -1;
    bool m_ready = false;
};

inline const std::string kVirtualScale = POSBENCH_VIRTUAL_SCALE;
inline const std::string kVirtualPrinter = POSBENCH_VIRTUAL_PRINTER;

}  // namespace posbench::kernel
