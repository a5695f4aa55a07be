#pragma once
// A USB serial port made in the guest for the driver tier: the device end on dummy_hcd
// and, on the host end, the real driver's tty. Four kinds: the kernel's own ACM gadget
// (cdc_acm; device end /dev/ttyGS0) and the chip models of usb_chip_model (cp210x, ch341,
// pl2303; their far end a pseudo-terminal). Unbinding the gadget is an unplug.
#include <memory>
#include <string>
#include <vector>

#include "tests/kernel/chip_request.h"
#include "tests/kernel/usb_gadget.h"

namespace posbench::kernel {

struct UsbDriver {
    const char* driver;  // the kernel driver of the interface
    const char* model;   // "acm" or the chip model's name
    const char* ttyPrefix;
};

inline const UsbDriver kCdcAcm = {"cdc_acm", "acm", "ttyACM"};
inline const UsbDriver kCp210x = {"cp210x", "cp210x", "ttyUSB"};
inline const UsbDriver kCh341 = {"ch341", "ch341", "ttyUSB"};
inline const UsbDriver kPl2303 = {"pl2303", "pl2303", "ttyUSB"};

class UsbSerialDevice {
  public:
    explicit UsbSerialDevice(const UsbDriver& driver);
    ~UsbSerialDevice();
    UsbSerialDevice(const UsbSerialDevice&) = delete;
    UsbSerialDevice& operator=(const UsbSerialDevice&) = delete;

    const UsbDriver& Driver() const { return m_driver; }
    bool Ready() const { return m_ready; }
    // The driver's tty node ("/dev/ttyUSB0"), "" while unplugged.
    std::string Node() const;
    // The far end of the line: what a virtual device attaches to.
    const std::string& FarEnd() const { return m_farEnd; }
    // Every control request the device end has received so far.
    std::vector<ControlRequest> Requests() const;

    bool Unplug();
    bool Plug();

  private:
    const UsbDriver& m_driver;
    GadgetLayout m_gadget;
    std::string m_folder;
    std::string m_farEnd;
    int m_pid = -1;
    bool m_ready = false;
    struct BusRecord;
    std::shared_ptr<BusRecord> m_bus;  // cdc_acm's requests, as the bus carried them
};

// Waits until the driver's tty is there (or gone) and the namespace offers it (or not).
bool WaitForUsbPort(const UsbSerialDevice& device, bool present);

}  // namespace posbench::kernel
