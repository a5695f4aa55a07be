/*
 * Chooses the way a device is reached and words the message for a lost line; the order of the
 * tests decides, with raw TCP before --attach, then the network port, and a pseudo-terminal
 * otherwise.
 */
#include "devices/line/device_line.h"

#include "devices/line/attached_tty.h"

namespace posbench::line {

std::string DeviceLine::GoneMessage() const {
    return HungUpMessage(Target());
}

std::unique_ptr<DeviceLine> OpenDeviceLine(const DeviceLineRequest& request, std::string* error) {
    if (request.rawTcp) return OpenRawTcpLine(request, error);
    if (!request.network.attach.empty()) return OpenAttachedLine(request, error);
    if (request.network.serve) return OpenNetworkSerialLine(request, error);
    return OpenPtyLine(error);
}

}  // namespace posbench::line
