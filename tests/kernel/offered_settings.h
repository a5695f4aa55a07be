/*
 * Builds the list of settings to try and turns settings and error codes into text. The
 * line-settings test applies the list in order, writes each Describe string into its table and
 * words refusals with ErrorText. It also looks for literals such as "9600 8N1 XON/XOFF", so a
 * change of format in Describe breaks it.
 */
#pragma once
// Every line setting the dialogs offer (Valmora's lists, the flow-control table of the
// serial port's Open), as the driver tier asks each driver for them.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/comm/comm.h"
#include "serial/line_settings.h"

namespace posbench::kernel {

struct Setting {
    DWORD baud;
    BYTE dataBits;
    Parity parity;
    StopBits stopBits;
    FlowControl flow;
};

inline std::string Describe(const Setting& s) {
    // The enum values index these tables, so the order here must follow the enums: 9600, 7 bits,
    // EvenParity and OneStopBit give "9600 7E1".
    static const char kParity[] = "NOEMS";
    static const char* const kStop[] = {"1", "1.5", "2"};
    static const char* const kFlow[] = {"",         " CTS/RTS", " CTS/DTR",
                                        " DSR/RTS", " DSR/DTR", " XON/XOFF"};
    char text[64];
    std::snprintf(text, sizeof text, "%u %u%c%s%s", static_cast<unsigned>(s.baud),
                  static_cast<unsigned>(s.dataBits), kParity[s.parity], kStop[s.stopBits],
                  kFlow[s.flow]);
    return text;
}

inline std::vector<Setting> OfferedSettings() {
    std::vector<Setting> all;
    // 5 sizes by 5 parities by 3 stop lengths make 75 settings; 9600 8N1 is among them, so the
    // rates below need no 9600.
    for (BYTE bits = 4; bits <= 8; ++bits)
        for (int parity = NoParity; parity <= SpaceParity; ++parity)
            for (int stop = OneStopBit; stop <= TwoStopBits; ++stop)
                all.push_back({9600, bits, static_cast<Parity>(parity), static_cast<StopBits>(stop),
                               NoFlowControl});
    for (DWORD baud : {110u, 300u, 600u, 1200u, 2400u, 4800u, 14400u, 19200u, 38400u, 56000u,
                       57600u, 115200u, 128000u, 256000u})
        all.push_back({baud, 8, NoParity, OneStopBit, NoFlowControl});
    for (int flow = CtsRtsFlowControl; flow <= XonXoffFlowControl; ++flow)
        all.push_back({9600, 8, NoParity, OneStopBit, static_cast<FlowControl>(flow)});
    all.push_back({115200, 8, NoParity, OneStopBit, CtsRtsFlowControl});  // Corvane's line
    return all;
}

// The system's text for an error code, as the tools show it.
inline std::string ErrorText(DWORD code) {
    char* text = nullptr;
    // With ALLOCATE_BUFFER the call stores a pointer to its own buffer in text, hence the cast and
    // the LocalFree after copying.
    FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string copy = text != nullptr ? text : "";
    LocalFree(text);
    return copy;
}

}  // namespace posbench::kernel
