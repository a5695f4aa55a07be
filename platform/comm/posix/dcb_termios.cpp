/*
 * Translates a DCB into the kernel's termios2 and back, and judges whether a device really took
 * what was asked. DcbToTermios validates first, then puts the current settings in raw mode and
 * lays rate, framing and flow control over them. DcbFromTermios goes the other way, starting from
 * the handle's record for the members termios2 cannot hold. DeviceTookSettings compares the wanted
 * settings with those read back. The functions share only constant tables and masks, so they need
 * no locking.
 */
#include "platform/comm/posix/dcb_termios.h"

#include <cstdint>

namespace posbench::comm {
namespace {

struct RateCode {
    DWORD rate;
    unsigned code;
};

// Searched in both directions, by rate when setting and by code when reading. A rate missing here
// is still possible through BOTHER.
constexpr RateCode kRates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// CSTOPB is left out on purpose of meaning: stop bits are still compared in DeviceTookSettings
// when framing is forced.
constexpr unsigned kFramingBits = CSIZE | PARENB | PARODD | CMSPAR;
constexpr unsigned kRateBits = CBAUD | CIBAUD;

// Returns false so that a check can refuse in one statement; error may be null when the caller
// does not want the code.
bool Refuse(DWORD code, DWORD* error) {
    if (error) *error = code;
    return false;
}

unsigned SizeBits(BYTE size) {
    switch (size) {
        case 5:
            return CS5;
        case 6:
            return CS6;
        case 7:
            return CS7;
        default:
            return CS8;
    }
}

BYTE SizeOf(unsigned cflag) {
    switch (cflag & CSIZE) {
        case CS5:
            return 5;
        case CS6:
            return 6;
        case CS7:
            return 7;
        default:
            return 8;
    }
}

unsigned ParityBits(BYTE parity) {
    switch (parity) {
        case ODDPARITY:
            return PARENB | PARODD;
        case EVENPARITY:
            return PARENB;
        case MARKPARITY:
            // CMSPAR makes the parity bit constant, and PARODD then picks its value: set for mark,
            // clear for space.
            return PARENB | CMSPAR | PARODD;
        case SPACEPARITY:
            return PARENB | CMSPAR;
        default:
            return 0;
    }
}

BYTE ParityOf(unsigned cflag) {
    if (!(cflag & PARENB)) return NOPARITY;
    if (cflag & CMSPAR) return (cflag & PARODD) ? MARKPARITY : SPACEPARITY;
    return (cflag & PARODD) ? ODDPARITY : EVENPARITY;
}

// The first failing check decides the code, so a DCB with both a bad value and an unsupported mode
// gives ERROR_INVALID_PARAMETER.
bool Validate(const DCB& dcb, DWORD* error) {
    if (dcb.BaudRate == 0) return Refuse(ERROR_INVALID_PARAMETER, error);
    if (dcb.ByteSize < 5 || dcb.ByteSize > 8) return Refuse(ERROR_INVALID_PARAMETER, error);
    if (dcb.Parity > SPACEPARITY) return Refuse(ERROR_INVALID_PARAMETER, error);
    switch (dcb.StopBits) {
        case ONESTOPBIT:
            break;
        case ONE5STOPBITS:
            // termios has a single flag for longer stop bits, CSTOPB, read as 1.5 with 5 data bits
            // and as 2 with more. Any other pairing could not be told apart on reading back.
            if (dcb.ByteSize != 5) return Refuse(ERROR_INVALID_PARAMETER, error);
            break;
        case TWOSTOPBITS:
            if (dcb.ByteSize == 5) return Refuse(ERROR_INVALID_PARAMETER, error);
            break;
        default:
            return Refuse(ERROR_INVALID_PARAMETER, error);
    }
    if (dcb.fDtrControl > DTR_CONTROL_HANDSHAKE || dcb.fRtsControl > RTS_CONTROL_TOGGLE) {
        return Refuse(ERROR_INVALID_PARAMETER, error);
    }
    if ((dcb.fOutxDsrFlow & 1) || (dcb.fDsrSensitivity & 1) ||
        dcb.fDtrControl == DTR_CONTROL_HANDSHAKE || dcb.fRtsControl == RTS_CONTROL_TOGGLE) {
        return Refuse(ERROR_NOT_SUPPORTED, error);
    }
    // Equal characters matter only when XON/XOFF is on in some direction; with it off they pass.
    if (((dcb.fOutX | dcb.fInX) & 1) && dcb.XonChar == dcb.XoffChar) {
        return Refuse(ERROR_INVALID_PARAMETER, error);
    }
    return true;
}

}  // namespace

DWORD BaudRateOf(const termios2& settings) {
    const unsigned code = settings.c_cflag & CBAUD;
    // With BOTHER the code names no rate and the number itself is in c_ospeed. A code that is
    // neither BOTHER nor in the table gives 0.
    if (code == BOTHER) return settings.c_ospeed;
    for (const RateCode& entry : kRates) {
        if (entry.code == code) return entry.rate;
    }
    return 0;
}

void SetBaudRate(termios2& settings, DWORD baud) {
    // BOTHER stands unless the table has the exact rate: 9600 becomes B9600, while 12345 stays
    // BOTHER with the number in the speed members.
    unsigned code = BOTHER;
    for (const RateCode& entry : kRates) {
        if (entry.rate == baud) code = entry.code;
    }
    // CIBAUD left at 0: input runs at the output rate.
    settings.c_cflag = (settings.c_cflag & ~kRateBits) | code;
    settings.c_ispeed = baud;
    settings.c_ospeed = baud;
}

termios2 RawMode(const termios2& settings) {
    termios2 raw = settings;
    raw.c_iflag &= ~(IGNBRK | BRKINT | IGNPAR | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC |
                     IXANY | IMAXBEL | IUTF8);
    raw.c_oflag &= ~OPOST;
    raw.c_lflag &= ~(ISIG | ICANON | XCASE | ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ECHOPRT |
                     ECHOKE | IEXTEN | TOSTOP);
    raw.c_cflag |= CREAD | CLOCAL;
    // With VMIN 1 and VTIME 0 a read is satisfied by a single byte and the terminal runs no timer
    // of its own.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

bool DcbToTermios(const DCB& dcb, const termios2& current, termios2* out, DWORD* error) {
    if (!Validate(dcb, error)) return false;
    termios2 settings = RawMode(current);
    SetBaudRate(settings, dcb.BaudRate);
    // The old bits must be cleared before the new ones are added, since CSIZE is a field of
    // several bits: CS7 added to an old CS8 would still read as CS8.
    settings.c_cflag &= ~(kFramingBits | CSTOPB | CRTSCTS);
    settings.c_cflag |= SizeBits(dcb.ByteSize) | ParityBits(dcb.Parity);
    if (dcb.StopBits != ONESTOPBIT) settings.c_cflag |= CSTOPB;
    if ((dcb.fOutxCtsFlow & 1) && dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) {
        settings.c_cflag |= CRTSCTS;
    }
    // Cleared first because RawMode leaves flow control as it was, and a DCB without it must turn
    // it off.
    settings.c_iflag &= ~(IXON | IXOFF | INPCK);
    if (dcb.fOutX & 1) settings.c_iflag |= IXON;
    if (dcb.fInX & 1) settings.c_iflag |= IXOFF;
    if (dcb.fParity & 1) settings.c_iflag |= INPCK;
    settings.c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
    settings.c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);
    *out = settings;
    return true;
}

bool IsPossibleLine(const DCB& dcb, DWORD* error) {
    // Only the verdict counts; the converted settings are thrown away.
    termios2 scratch{};
    return DcbToTermios(dcb, termios2{}, &scratch, error);
}

DCB DcbFromTermios(const termios2& settings, const DCB& record) {
    DCB dcb = record;
    dcb.BaudRate = BaudRateOf(settings);
    dcb.ByteSize = SizeOf(settings.c_cflag);
    dcb.Parity = ParityOf(settings.c_cflag);
    if (!(settings.c_cflag & CSTOPB)) {
        dcb.StopBits = ONESTOPBIT;
    } else {
        // One flag covers both lengths, so ByteSize must already be filled in above.
        dcb.StopBits = dcb.ByteSize == 5 ? ONE5STOPBITS : TWOSTOPBITS;
    }
    const bool handshake = settings.c_cflag & CRTSCTS;
    dcb.fOutxCtsFlow = handshake ? 1 : 0;
    if (handshake) {
        dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    } else if (record.fRtsControl == RTS_CONTROL_HANDSHAKE) {
        // The record may still ask for a handshake the line does not have; it then reads back as
        // plain enabled RTS. Other RTS modes stay as recorded.
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
    }
    dcb.fOutxDsrFlow = 0;
    dcb.fDsrSensitivity = 0;
    if (dcb.fDtrControl == DTR_CONTROL_HANDSHAKE) dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fOutX = (settings.c_iflag & IXON) ? 1 : 0;
    dcb.fInX = (settings.c_iflag & IXOFF) ? 1 : 0;
    dcb.fParity = (settings.c_iflag & INPCK) ? 1 : 0;
    dcb.XonChar = static_cast<char>(settings.c_cc[VSTART]);
    dcb.XoffChar = static_cast<char>(settings.c_cc[VSTOP]);
    return dcb;
}

bool DeviceTookSettings(const termios2& wanted, const termios2& held, bool framingForced,
                        DWORD* error) {
    const uint64_t asked = BaudRateOf(wanted);
    const uint64_t got = BaudRateOf(held);
    const uint64_t difference = asked > got ? asked - got : got - asked;
    // Whole-number form of the 3% limit: for 9600 asked, a difference of 288 gives 28800 on both
    // sides and passes, 289 is refused. The 64-bit operands keep the products from overflowing.
    if (difference * 100 > asked * 3) return Refuse(ERROR_INVALID_PARAMETER, error);

    // Rates were compared by value above, and one rate can be held either as a B constant or as
    // BOTHER, so the code bits are left out here.
    unsigned ignored = kRateBits;
    if (framingForced) ignored |= kFramingBits;
    const bool same =
        wanted.c_iflag == held.c_iflag && wanted.c_oflag == held.c_oflag &&
        wanted.c_lflag == held.c_lflag &&
        (wanted.c_cflag & ~ignored) == (held.c_cflag & ~ignored) &&
        wanted.c_cc[VSTART] == held.c_cc[VSTART] && wanted.c_cc[VSTOP] == held.c_cc[VSTOP] &&
        wanted.c_cc[VMIN] == held.c_cc[VMIN] && wanted.c_cc[VTIME] == held.c_cc[VTIME];
    return same || Refuse(ERROR_NOT_SUPPORTED, error);
}

}  // namespace posbench::comm
