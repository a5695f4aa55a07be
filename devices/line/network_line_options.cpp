/*
 * Reads the command-line options for the line a virtual device serves and checks that they fit
 * together. NetworkLineDefaults comes first, ParseNetworkLineOption takes the arguments one by
 * one, and CheckNetworkLineOptions has to come last, since two options that conflict may stand in
 * either order. The given flags record what was written, as a value equal to its default would not
 * show it.
 */
#include "devices/line/network_line_options.h"

#include <arpa/inet.h>

#include <charconv>

namespace posbench::line {

NetworkLineOptions NetworkLineDefaults(const std::string& ownLine) {
    NetworkLineOptions options;
    std::string error;
    // A failure is not reported, so ownLine must be settings that ParseLineSettings accepts.
    ParseLineSettings(ownLine, options.line, error);
    return options;
}

std::string NetworkLineUsage(const std::string& defaultLine) {
    return "  --rfc2217[=PORT]   serve a network serial port (RFC 2217) instead of a\n"
           "                     pseudo-terminal; PORT 0 or none: any free port\n"
           "  --listen ADDR      address to listen on (127.0.0.1)\n"
           "  --attach TTY       serve on this terminal (a serial adapter, the host end of a\n"
           "                     virtual machine's port) instead; NAME is then not given\n"
           "  --line B,D,P,S[,F] the device's own line: baud, data bits, parity N/O/E/M/S,\n"
           "                     stop bits 1/1.5/2, flow none/xonxoff/rtscts (" +
           defaultLine + ")\n";
}

OptionResult ParsePortFlag(const std::string& arg, const std::string& flag, bool& given,
                           std::uint16_t& port, std::string& error) {
    // The = is part of the match, so --rfc2217x is not taken for --rfc2217.
    if (arg != flag && arg.rfind(flag + "=", 0) != 0) return OptionResult::kNotMine;
    given = true;
    if (arg == flag) return OptionResult::kTaken;
    const std::string text = arg.substr(flag.size() + 1);
    unsigned value = 0;
    auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number in range: an empty one, 80x, -1 and 65536 are refused.
    // Without the range test the cast below would turn 65536 into 0.
    if (code != std::errc() || end != text.data() + text.size() || value > 65535) {
        error = flag + " takes a port from 0 to 65535, not " + text;
        return OptionResult::kBad;
    }
    port = static_cast<std::uint16_t>(value);
    return OptionResult::kTaken;
}

OptionResult ParseNetworkLineOption(const std::vector<std::string>& args, std::size_t& i,
                                    NetworkLineOptions& options, std::string& error) {
    const std::string& arg = args[i];
    const OptionResult serve = ParsePortFlag(arg, "--rfc2217", options.serve, options.port, error);
    if (serve != OptionResult::kNotMine) return serve;
    if (arg != "--listen" && arg != "--line" && arg != "--attach") return OptionResult::kNotMine;
    if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return OptionResult::kBad;
    }
    // i is left on the value, so the caller's own step moves on to the next option.
    const std::string& value = args[++i];
    if (arg == "--attach") {
        if (value.empty()) {
            error = "--attach needs a terminal";
            return OptionResult::kBad;
        }
        options.attach = value;
        return OptionResult::kTaken;
    }
    if (arg == "--line") {
        if (!ParseLineSettings(value, options.line, error)) return OptionResult::kBad;
        options.lineGiven = true;
        return OptionResult::kTaken;
    }
    // Sixteen bytes hold an IPv6 address, the larger of the two; only the success of the
    // conversion counts. Host names such as localhost are refused.
    unsigned char address[16];
    if (::inet_pton(AF_INET, value.c_str(), address) != 1 &&
        ::inet_pton(AF_INET6, value.c_str(), address) != 1) {
        error = "--listen takes a numeric IPv4 or IPv6 address, not " + value;
        return OptionResult::kBad;
    }
    options.listenAddress = value;
    options.listenGiven = true;
    return OptionResult::kTaken;
}

// On false, value may already hold what was read: 12x leaves 12 and -5 leaves -5, so use it only
// after true.
bool ParseOptionCount(const std::string& text, long& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= 0 && value <= 100000000;
}

bool CheckNetworkLineOptions(const NetworkLineOptions& options, std::string& error) {
    if (options.serve && !options.attach.empty()) {
        error = "--attach and --rfc2217 name two lines: give one";
        return false;
    }
    if (options.serve) return true;
    // No network port from here on: --line is accepted only beside --attach, and --listen is
    // refused even there.
    if (options.lineGiven && options.attach.empty()) {
        error = "--line needs --rfc2217 or --attach: a pseudo-terminal carries no line settings";
        return false;
    }
    if (options.listenGiven) {
        error = "--listen needs --rfc2217";
        return false;
    }
    return true;
}

}  // namespace posbench::line
