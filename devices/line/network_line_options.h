#pragma once
// The command-line options both virtual devices take for the line they serve: a network
// serial port (--rfc2217[=PORT], --listen ADDR), a terminal that exists already
// (--attach TTY), and the device's own line on either (--line BAUD,DATA,PARITY,STOP[,FLOW]).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/comm/line_settings.h"

namespace posbench::line {

struct NetworkLineOptions {
    bool serve = false;                       // --rfc2217 given
    std::uint16_t port = 0;                   // 0: the system chooses
    std::string listenAddress = "127.0.0.1";  // loopback only unless told otherwise
    bool listenGiven = false;
    LineSettings line;  // the device's own line
    bool lineGiven = false;
    std::string attach;  // --attach: the terminal to serve on; empty: a pseudo-terminal
};

// The options before the command line is read, for a device whose own line is ownLine,
// written as for --line ("9600,7,E,1").
NetworkLineOptions NetworkLineDefaults(const std::string& ownLine);

// The usage lines of these options, for a device whose line defaults to defaultLine.
std::string NetworkLineUsage(const std::string& defaultLine);

enum class OptionResult { kNotMine, kTaken, kBad };

// Takes arg when it is FLAG or FLAG=PORT (PORT 0 to 65535): given is set, and port when
// one is written.
OptionResult ParsePortFlag(const std::string& arg, const std::string& flag, bool& given,
                           std::uint16_t& port, std::string& error);

// Looks at args[i]; takes it (and its value, advancing i) when it is one of these options.
OptionResult ParseNetworkLineOption(const std::vector<std::string>& args, std::size_t& i,
                                    NetworkLineOptions& options, std::string& error);

// A count or a time in milliseconds on a device's command line: a whole number from 0 to
// 100000000, nothing else.
bool ParseOptionCount(const std::string& text, long& value);

// After all options: false with a reason when a line option was given without --rfc2217
// or --attach (a pseudo-terminal of the device's own carries no line settings), or
// --attach together with --rfc2217.
bool CheckNetworkLineOptions(const NetworkLineOptions& options, std::string& error);

}  // namespace posbench::line
