/*
 * Rebuilds the serial settings a USB adapter was given by watching the control requests sent to
 * it. Follow picks a decoder by model name, and each decoder changes just the DeviceLine fields
 * its request carries, so requests must be fed in the order they were sent and into the same
 * DeviceLine. Text then prints the result and Is compares it with the setting that was asked for.
 */
#include "tests/kernel/device_line.h"

#include <cmath>
#include <cstdio>

namespace posbench::kernel {
namespace {

// Reads four bytes, low byte first: 80 25 00 00 is 0x2580 = 9600. Data that ends too early gives 0
// instead of a read past the end. The top byte is made unsigned before the shift because a value
// of 0x80 or more would not fit a signed int.
unsigned Le32(const std::vector<std::uint8_t>& data, std::size_t at) {
    if (data.size() < at + 4) return 0;
    return data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
           static_cast<unsigned>(data[at + 3]) << 24;
}

const char* StopText(unsigned code) {
    return code == 0 ? "1" : code == 1 ? "1.5" : code == 2 ? "2" : "?";
}

// The bound matters: index 5 would be the string's terminating null, not a letter.
char ParityLetter(unsigned code) {
    return code < 5 ? "NOEMS"[code] : '?';
}

// The CDC line coding, which pl2303 uses too: rate, stop bits, parity, data bits.
void FollowLineCoding(const std::vector<std::uint8_t>& data, DeviceLine& line, unsigned baud) {
    // The rate comes in as a parameter because pl2303 can pack it as a divisor; the other fields
    // are read the same way for both. 80 25 00 00 00 00 08 with baud 9600 gives 9600 8N1.
    if (data.size() != 7) return;
    line.baud = baud;
    line.stopBits = StopText(data[4]);
    line.parity = ParityLetter(data[5]);
    line.dataBits = data[6];
}

void FollowCp210x(const ControlRequest& r, DeviceLine& line) {
    if (r.type != 0x41) return;
    if (r.request == 0x1e) line.baud = Le32(r.data, 0);  // SET_BAUDRATE
    if (r.request == 0x03) {                             // SET_LINE_CTL
        // One value packs all three: 0x0720 is 7 data bits, parity code 2 (E) and stop code 0, so
        // 7E1.
        line.dataBits = (r.value >> 8) & 0x0f;
        line.parity = ParityLetter((r.value >> 4) & 0x0f);
        line.stopBits = StopText(r.value & 0x0f);
    }
    if (r.request == 0x07) {  // SET_MHS: each line with its write-enable bit
        if (r.value & 0x0100) line.dtr = r.value & 0x01;
        if (r.value & 0x0200) line.rts = (r.value & 0x02) != 0;
    }
    if (r.request == 0x13 && r.data.size() == 16) {  // SET_FLOW
        const unsigned handshake = Le32(r.data, 0), replace = Le32(r.data, 4);
        // RTS counts as handshake in mode 2 alone, and CTS must be watched too: handshake 0x09
        // with replace 0x80 is CTS/RTS, while replace 0x40 just holds RTS active.
        line.rtsCts = (handshake & 0x08) != 0 && ((replace >> 6) & 3) == 2;
        line.dtrDsr = (handshake & 0x03) == 2 || (handshake & 0x10) != 0;
        line.xonXoff = (replace & 0x03) == 0x03;
        // With CTS/RTS the driver sets the modem lines here, not with SET_MHS: each is
        // inactive (0), active (1) or handshake (2, the chip raises it while it can take
        // bytes).
        line.dtr = (handshake & 0x03) != 0;
        line.rts = ((replace >> 6) & 3) != 0;
    }
}

void FollowCh341(const ControlRequest& r, DeviceLine& line) {
    if (r.type == 0x40 && r.request == 0xa4) {  // MODEM_CTRL, active low
        line.dtr = (r.value & 0x20) == 0;
        line.rts = (r.value & 0x40) == 0;
    }
    if (r.type != 0x40 || r.request != 0x9a) return;  // WRITE_REG, two registers at once
    if (r.value == 0x1312) {                          // divisor and prescaler
        // Index 0xb282 has prescaler 2, fact 0 and divisor 0x100 - 0xb2 = 78; the clock divisor is
        // 1 << 6 = 64, so the rate is 48000000 / (64 * 78) = 9615, close enough to 9600 for Is.
        const unsigned prescaler = r.index & 0x03, fact = (r.index >> 2) & 1;
        const unsigned divisor = 0x100 - (r.index >> 8);
        const unsigned clockDivisor = 1u << (12 - 3 * prescaler - fact);
        if (divisor != 0) line.baud = 48000000 / (clockDivisor * divisor);
    }
    if (r.value == 0x2518) {  // line control
        const unsigned lcr = r.index & 0xff;
        line.dataBits = 5 + (lcr & 0x03);
        // Bit 0x08 enables parity, so the other two parity bits mean nothing without it: 0xc3 is
        // 8N1, 0xdb is 8E1.
        if ((lcr & 0x08) == 0)
            line.parity = 'N';
        else if (lcr & 0x20)
            line.parity = (lcr & 0x10) ? 'S' : 'M';
        else
            line.parity = (lcr & 0x10) ? 'E' : 'O';
        line.stopBits = (lcr & 0x04) ? "2" : "1";
    }
}

// SET_CONTROL_LINE_STATE of CDC, and pl2303's request of the same number.
void FollowControlLines(const ControlRequest& r, DeviceLine& line) {
    if (r.type != 0x21 || r.request != 0x22) return;
    line.dtr = r.value & 0x01;
    line.rts = (r.value & 0x02) != 0;
}

void FollowPl2303(const ControlRequest& r, DeviceLine& line) {
    // Handles request 0x22 alone, so the checks below still see every other request.
    FollowControlLines(r, line);
    if (r.type == 0x21 && r.request == 0x20 && r.data.size() == 7) {  // SET_LINE_REQUEST
        unsigned baud = Le32(r.data, 0);
        // Bytes e2 44 01 80 give mantissa 0x4e2 = 1250 and exponent 4 | 1 = 5: 384000000 / 1250 =
        // 307200, shifted right by 5 is 9600. A zero mantissa gives rate 0 rather than a division
        // by zero.
        if (r.data[3] & 0x80) {  // the TA's divisor: 12 MHz x 32 / (mantissa x 2^exponent)
            const unsigned mantissa = r.data[0] | (r.data[1] & 0x07) << 8;
            const unsigned exponent = ((r.data[1] & 0xe0) >> 4) | (r.data[2] & 1);
            baud = mantissa != 0 ? (384000000u / mantissa) >> exponent : 0;
        }
        FollowLineCoding(r.data, line, baud);
    }
    if (r.type == 0x40 && r.request == 0x01 && r.value == 0) {  // register 0: flow control
        // Both flags are set on each write, so turning one handshake on clears the other, and a
        // value such as 0 clears both.
        const unsigned flow = r.index & 0xf0;
        line.rtsCts = flow == 0x60 || flow == 0x40;
        line.xonXoff = flow == 0xc0;
    }
}

}  // namespace

// A request the chosen decoder does not know, or an unknown model name, leaves the line as it was.
void Follow(const std::string& model, const ControlRequest& r, DeviceLine& line) {
    if (model == "acm" && r.type == 0x21 && r.request == 0x20)  // SET_LINE_CODING
        FollowLineCoding(r.data, line, Le32(r.data, 0));
    else if (model == "acm")
        FollowControlLines(r, line);
    else if (model == "cp210x")
        FollowCp210x(r, line);
    else if (model == "ch341")
        FollowCh341(r, line);
    else if (model == "pl2303")
        FollowPl2303(r, line);
}

std::string DeviceLine::Text() const {
    char text[80];
    std::snprintf(text, sizeof text, "%u %u%c%s%s%s%s", baud, dataBits, parity, stopBits.c_str(),
                  rtsCts ? " CTS/RTS" : "", dtrDsr ? " DSR/DTR" : "", xonXoff ? " XON/XOFF" : "");
    return text;
}

// The rate may be off by 3 percent, since a chip's divisor seldom hits it exactly: 9615 passes for
// 9600, where the margin is 288. The rest must match exactly. Parity and stop bits are used as
// table indexes, so they must be within 0 to 4 and 0 to 2. The DTR and RTS levels are not
// compared.
bool DeviceLine::Is(const Setting& asked) const {
    static const char* const kStop[] = {"1", "1.5", "2"};
    // CtsDtrFlowControl needs both rtsCts and dtrDsr, while the two DSR modes need dtrDsr alone.
    const bool wantsDsr = asked.flow == CtsDtrFlowControl || asked.flow == DsrRtsFlowControl ||
                          asked.flow == DsrDtrFlowControl;
    return std::fabs(static_cast<double>(baud) - asked.baud) <= asked.baud * 0.03 &&
           dataBits == asked.dataBits && parity == "NOEMS"[asked.parity] &&
           stopBits == kStop[asked.stopBits] &&
           rtsCts == (asked.flow == CtsRtsFlowControl || asked.flow == CtsDtrFlowControl) &&
           dtrDsr == wantsDsr && xonXoff == (asked.flow == XonXoffFlowControl);
}

}  // namespace posbench::kernel
