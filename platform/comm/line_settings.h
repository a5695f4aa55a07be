#pragma once
// The settings of one end of a serial line: rate, frame (data bits, parity, stop bits) and
// flow control, as an operator writes them ("9600,7,E,1") and as a log names them
// ("9600 7E1"), and as a tool sets it (a DCB). Pure: the virtual devices and the
// command-line helpers share it.
#include <cstdint>
#include <string>

#include "platform/comm/comm_records.h"

namespace posbench::line {

enum class Parity { None, Odd, Even, Mark, Space };
enum class StopBits { One, OneAndHalf, Two };
enum class Flow { None, XonXoff, RtsCts };

struct LineSettings {
    std::uint32_t baud = 9600;
    int dataBits = 8;  // 5 to 8
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    Flow flow = Flow::None;

    bool operator==(const LineSettings&) const = default;
};

// True when bytes sent with one pass unchanged to a receiver set to the other: same rate
// and frame (flow control does not change the bytes).
bool SameFrame(const LineSettings& a, const LineSettings& b);

// Half bits in one frame: start, data, parity and stop bits, counted in halves so that
// 1.5 stop bits count too. 7E1 and 8N1 give 20, 8E1 gives 22.
int FrameHalfBits(const LineSettings& settings);

// "9600 7E1", "115200 8N1 RTS/CTS", "9600 8N1.5".
std::string Describe(const LineSettings& settings);

// Reads "BAUD,DATA,PARITY,STOP[,FLOW]": parity one of N O E M S, stop 1, 1.5 or 2, flow
// none, xonxoff or rtscts (any case). Fields left out keep their value in settings.
// False with a reason for anything else.
bool ParseLineSettings(const std::string& text, LineSettings& settings, std::string& error);

// The line in a tool's own terms: binary, DTR and RTS raised, and the handshake the flow
// names (RTS/CTS both ways, or XON/XOFF both ways with the usual DC1 and DC3).
posbench::comm::DCB ToDcb(const LineSettings& settings);

}  // namespace posbench::line
