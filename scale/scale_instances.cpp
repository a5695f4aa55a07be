#include "scale/scale_instances.h"

#include "scale/scale_link.h"
#include "serial/serial_port.h"

namespace {

// Order matters: constructed first, destroyed last.
CSerialPort g_serialPort;
CScaleLink g_scaleLink;

}  // namespace

namespace posbench::scale {

CSerialPort& TheSerialPort() {
    return g_serialPort;
}
CScaleLink& TheScaleLink() {
    return g_scaleLink;
}

}  // namespace posbench::scale
