#pragma once
// The scale tool's one serial port and its one scale link, both with static lifetime.
// They are defined together so that the link, which closes the port when it ends, is
// destroyed before the port.
class CSerialPort;
class CScaleLink;

namespace posbench::scale {

CSerialPort& TheSerialPort();
CScaleLink& TheScaleLink();

}  // namespace posbench::scale
