#pragma once
// How a virtual device is reached, whatever the way it serves: a pseudo-terminal of its
// own, a network serial port (RFC 2217), a raw TCP port, a terminal that exists
// (--attach), or the device end of a USB printer gadget (--attach /dev/g_printer0). The device
// reads the tool's bytes from Fd() and answers on it; each way says what a hang-up means and how
// the device shows that it stops reading.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "devices/line/network_line_options.h"

namespace posbench::line {

// What it means when the tool's side of the line reads as hung up.
enum class LineLoss {
    kNoToolNow,  // no tool has the line open now; one may open it later
    kToolLeft,   // the tool closed its connection; the next one may come
    kLineGone    // the line itself went away: the device ends
};

class DeviceLine {
  public:
    virtual ~DeviceLine() = default;

    // The descriptor the device reads and answers on: non-blocking; -1 while no tool is
    // connected.
    virtual int Fd() const = 0;
    // What to wait on for the tool: Fd(), or while there is none, where the next
    // connection is announced.
    virtual int WaitFd() const { return Fd(); }
    // Takes the connection WaitFd() announced; *peer names where it comes from.
    virtual bool Accept(std::string* /*peer*/) { return false; }

    // Shows the tool that the device stops (false) or resumes (true) reading, where the
    // line has a way to: CTS on a network serial port, RTS on an attached terminal.
    virtual void SetReading(bool /*reading*/) {}
    // How the log names that change.
    virtual const char* ReadingShownAs(bool reading) const {
        return reading ? "reading again" : "not reading";
    }

    // The port status a printer-class line reports to its host (printer_state.h gives
    // the bits); no other line carries one.
    virtual void SetPrinterStatus(std::uint8_t /*status*/) {}

    // What the hang-up seen on Fd() means; for kToolLeft the connection is closed.
    virtual LineLoss Lost() = 0;
    // What the device says when it ends for kLineGone.
    virtual std::string GoneMessage() const;
    // The device hangs up: the tool sees the line drop. Fd() is -1 after it.
    virtual void HangUp() = 0;
    // Stops serving and closes everything.
    virtual void Close() = 0;

    // What a namespace entry points at (the terminal's path, the port's URL), or for an
    // attached terminal its path.
    virtual const std::string& Target() const = 0;
    // False for an attached terminal: the tool opens it by its own name, and no entry
    // is made.
    virtual bool Named() const { return true; }
    // A line for the device's log about the line it holds ("line 9600 7E1"); empty for
    // none.
    virtual std::string LineNote() const { return {}; }
};

// What a device asks of its line.
struct DeviceLineRequest {
    NetworkLineOptions network;
    bool rawTcp = false;  // a raw TCP port at network.listenAddress
    std::uint16_t rawTcpPort = 0;
    std::string deviceNoun = "device";  // in the network port's log lines
    bool requireDtr = false;            // the network port ignores the tool while DTR is low
    bool readingAtStart = true;         // false: shows at once that it does not read
    bool printerGadget = false;         // --attach may name a USB printer gadget's device end
    std::function<void(const std::string&)> log;  // the network port's log lines
};

// Opens the line the request names; null with a reason.
std::unique_ptr<DeviceLine> OpenDeviceLine(const DeviceLineRequest& request, std::string* error);

// One way each.
std::unique_ptr<DeviceLine> OpenPtyLine(std::string* error);
std::unique_ptr<DeviceLine> OpenNetworkSerialLine(const DeviceLineRequest& request,
                                                  std::string* error);
std::unique_ptr<DeviceLine> OpenRawTcpLine(const DeviceLineRequest& request, std::string* error);
std::unique_ptr<DeviceLine> OpenAttachedLine(const DeviceLineRequest& request, std::string* error);
std::unique_ptr<DeviceLine> OpenPrinterGadgetLine(const std::string& path, std::string* error);

}  // namespace posbench::line
