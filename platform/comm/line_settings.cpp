/*
 * Turns the text form of a serial line into LineSettings, prints it back for logs and converts it
 * to a DCB. ParseLineSettings cuts the text at its commas, checks the fields from left to right
 * and hands over a result only when the whole text is good. Describe and ToDcb then read such a
 * record through small mapping helpers, while SameFrame and FrameHalfBits compare and measure its
 * frame. Nothing here opens a port or keeps state between calls.
 */
#include "platform/comm/line_settings.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "platform/comm/comm.h"

namespace posbench::line {
namespace {

char ParityLetter(Parity parity) {
    switch (parity) {
        case Parity::None:
            return 'N';
        case Parity::Odd:
            return 'O';
        case Parity::Even:
            return 'E';
        case Parity::Mark:
            return 'M';
        case Parity::Space:
            return 'S';
    }
    return '?';
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, which a signed char above 0x7F
    // would give, hence the cast to unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> SplitFields(const std::string& text) {
    // Starting with one empty field means the result is never empty. Empty fields are kept:
    // "9600,,E" gives three, and a trailing comma adds an empty last one.
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

BYTE ParityCode(Parity parity) {
    switch (parity) {
        case Parity::None:
            return NOPARITY;
        case Parity::Odd:
            return ODDPARITY;
        case Parity::Even:
            return EVENPARITY;
        case Parity::Mark:
            return MARKPARITY;
        case Parity::Space:
            return SPACEPARITY;
    }
    return NOPARITY;
}

BYTE StopBitsCode(StopBits stopBits) {
    switch (stopBits) {
        case StopBits::One:
            return ONESTOPBIT;
        case StopBits::OneAndHalf:
            return ONE5STOPBITS;
        case StopBits::Two:
            return TWOSTOPBITS;
    }
    return ONESTOPBIT;
}

}  // namespace

bool SameFrame(const LineSettings& a, const LineSettings& b) {
    return a.baud == b.baud && a.dataBits == b.dataBits && a.parity == b.parity &&
           a.stopBits == b.stopBits;
}

int FrameHalfBits(const LineSettings& settings) {
    const int stopHalves = settings.stopBits == StopBits::One          ? 2
                           : settings.stopBits == StopBits::OneAndHalf ? 3
                                                                       : 4;
    const int parityBits = settings.parity == Parity::None ? 0 : 1;
    // Everything but the stop bits is doubled, as those are already in halves: 5N1.5 gives 2 * (1
    // + 5 + 0) + 3 = 15.
    return 2 * (1 + settings.dataBits + parityBits) + stopHalves;
}

std::string Describe(const LineSettings& settings) {
    std::string text = std::to_string(settings.baud) + ' ' + std::to_string(settings.dataBits) +
                       ParityLetter(settings.parity);
    text += settings.stopBits == StopBits::One          ? "1"
            : settings.stopBits == StopBits::OneAndHalf ? "1.5"
                                                        : "2";
    if (settings.flow == Flow::RtsCts) text += " RTS/CTS";
    if (settings.flow == Flow::XonXoff) text += " XON/XOFF";
    return text;
}

bool ParseLineSettings(const std::string& text, LineSettings& settings, std::string& error) {
    const std::vector<std::string> fields = SplitFields(text);
    // This count guards the indexing of fields[0] to fields[3] below.
    if (fields.size() < 4 || fields.size() > 5) {
        error = "a line is BAUD,DATA,PARITY,STOP[,FLOW], e.g. 9600,7,E,1, not " + text;
        return false;
    }
    // Work goes on in a copy, so a refused text leaves settings untouched and an omitted flow
    // keeps the caller's value.
    LineSettings parsed = settings;
    const std::string& baud = fields[0];
    auto [end, code] = std::from_chars(baud.data(), baud.data() + baud.size(), parsed.baud);
    // from_chars takes no leading space or sign and reports overflow in code. The test of end
    // refuses digits followed by something else, such as "9600x".
    if (code != std::errc() || end != baud.data() + baud.size() || parsed.baud < 50 ||
        parsed.baud > 4000000) {
        error = "the rate is 50 to 4000000 bits per second, not " + baud;
        return false;
    }
    // Exactly one character is allowed, so "08" is refused and the subtraction below yields 5 to
    // 8.
    if (fields[1].size() != 1 || fields[1][0] < '5' || fields[1][0] > '8') {
        error = "data bits are 5 to 8, not " + fields[1];
        return false;
    }
    parsed.dataBits = fields[1][0] - '0';
    const std::string parity = Lower(fields[2]);
    if (parity == "n")
        parsed.parity = Parity::None;
    else if (parity == "o")
        parsed.parity = Parity::Odd;
    else if (parity == "e")
        parsed.parity = Parity::Even;
    else if (parity == "m")
        parsed.parity = Parity::Mark;
    else if (parity == "s")
        parsed.parity = Parity::Space;
    else {
        error = "parity is N, O, E, M or S, not " + fields[2];
        return false;
    }
    // The text is compared, not a number, so "1.0" is refused. Fields are not checked against each
    // other here: 8 data bits with 1.5 stop bits parse.
    if (fields[3] == "1")
        parsed.stopBits = StopBits::One;
    else if (fields[3] == "1.5")
        parsed.stopBits = StopBits::OneAndHalf;
    else if (fields[3] == "2")
        parsed.stopBits = StopBits::Two;
    else {
        error = "stop bits are 1, 1.5 or 2, not " + fields[3];
        return false;
    }
    if (fields.size() == 5) {
        const std::string flow = Lower(fields[4]);
        if (flow == "none")
            parsed.flow = Flow::None;
        else if (flow == "xonxoff")
            parsed.flow = Flow::XonXoff;
        else if (flow == "rtscts")
            parsed.flow = Flow::RtsCts;
        else {
            error = "flow control is none, xonxoff or rtscts, not " + fields[4];
            return false;
        }
    }
    settings = parsed;
    return true;
}

DCB ToDcb(const LineSettings& settings) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    dcb.fBinary = 1;
    dcb.BaudRate = settings.baud;
    dcb.ByteSize = static_cast<BYTE>(settings.dataBits);
    dcb.Parity = ParityCode(settings.parity);
    dcb.StopBits = StopBitsCode(settings.stopBits);
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    // Both halves are set because DcbToTermios turns on hardware flow control only when CTS flow
    // and the RTS handshake are asked for together.
    if (settings.flow == Flow::RtsCts) {
        dcb.fOutxCtsFlow = 1;
        dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    }
    // The two characters are filled in whatever the flow; they take effect only with fOutX or
    // fInX.
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    if (settings.flow == Flow::XonXoff) dcb.fOutX = dcb.fInX = 1;
    return dcb;
}

}  // namespace posbench::line
