/*
 * Turns the command line of the virtual scale into a ScaleOptions and holds its usage text.
 * ParseScaleOptions starts from defaults, lets the shared line parser walk the arguments with the
 * table of options, and then checks what can be judged only once all of them are known. The
 * table's callbacks write straight into the options, with TakeWeight and TakeStatus refusing
 * values that would break the shape of a reply. The first failure ends the parse with false.
 */
#include "devices/virtual-scale/scale_options.h"

#include <algorithm>

#include "devices/line/command_options.h"

namespace posbench::vscale {
namespace {

// The tool reads at most 16 bytes of a reply: LF, the weight, a two-letter unit, CR, LF,
// two status bytes, CR and ETX leave six for the weight, so that the H reply, one
// decimal longer, still ends inside them.
constexpr std::size_t kWeightFieldWidth = 6;

// With six characters of weight the W reply is 1 + 6 + 2 + 1 + 1 + 2 + 1 + 1 = 15 bytes, and the
// extra digit of H brings it to 16. The weight is assigned only when the value passes, so a
// refused one leaves the old text.
bool TakeWeight(const std::string& value, std::string& weight, std::string& error) {
    const bool digitsAndPoint = std::all_of(
        value.begin(), value.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
    // An empty value passes the digit test but has no point, so it fails on the count. The minimum
    // of two characters shuts out a lone point, so an accepted weight has at least one digit: .5
    // and 12.345 pass, while 123.456 is one character too long.
    if (!digitsAndPoint || std::count(value.begin(), value.end(), '.') != 1 || value.size() < 2 ||
        value.size() > kWeightFieldWidth) {
        error = "--weight takes digits with one decimal point, at most " +
                std::to_string(kWeightFieldWidth) + " characters (01.23), not " + value;
        return false;
    }
    weight = value;
    return true;
}

// Status bytes may be ones a real scale never sends, but not the bytes that frame a
// reply: those would make it another reply (--garbage and --extra damage replies).
bool TakeStatus(const std::string& value, std::string& status, std::string& error) {
    // LF, CR and ETX are looked for anywhere in the value, not just at its ends, since a reader
    // would take one in the middle for the end of a field or of the reply.
    if (value.size() < 2 || value.find_first_of("\n\r\x03") != std::string::npos) {
        error = "--status takes two or more characters, none of them LF, CR or ETX";
        return false;
    }
    status = value;
    return true;
}

// Built on the first call and shared afterwards. The lambdas capture nothing and get the options
// object as an argument, so the table holds no state of a particular parse. For counts and flags
// they return a reference to the field, whose type has to match the field: hangupAfter is a long,
// the other counts are int.
const posbench::line::CommandOptions<ScaleOptions>& ScaleCommandOptions() {
    using posbench::line::CountOption;
    using posbench::line::FlagOption;
    using S = ScaleOptions;
    static const posbench::line::CommandOptions<ScaleOptions> table = {
        {"--weight", true,
         [](S& o, const std::string& v, std::string& e) {
             return TakeWeight(v, o.settings.weight, e);
         }},
        {"--unit", true,
         [](S& o, const std::string& v, std::string&) {
             // The unit is taken as given, so this callback never fails. The 16-byte limit worked
             // out for the weight counts on two letters here.
             o.settings.unit = v;
             return true;
         }},
        {"--status", true,
         [](S& o, const std::string& v, std::string& e) {
             return TakeStatus(v, o.settings.status, e);
         }},
        CountOption<S>("--delay", [](S& o) -> int& { return o.settings.delayMs; }),
        CountOption<S>("--pause-after", [](S& o) -> int& { return o.settings.pauseAfter; }),
        CountOption<S>("--pause", [](S& o) -> int& { return o.settings.pauseMs; }),
        CountOption<S>("--extra", [](S& o) -> int& { return o.settings.extra; }),
        CountOption<S>("--hangup-after", [](S& o) -> long& { return o.settings.hangupAfter; }),
        FlagOption<S>("--silent", [](S& o) -> bool& { return o.settings.silent; }),
        FlagOption<S>("--garbage", [](S& o) -> bool& { return o.settings.garbage; }),
        FlagOption<S>("--need-dtr", [](S& o) -> bool& { return o.line.needDtr; }),
    };
    return table;
}

}  // namespace

// Put together at run time during static initialisation, because the network part comes from a
// function call. Static initialisers in other source files can't rely on it being filled yet.
const std::string kScaleUsage =
    "usage: virtual-scale NAME [options]\n"
    "       virtual-scale --attach TTY [options]\n"
    "  NAME               device name to register, e.g. COM7\n"
    "  --weight TEXT      digits with one decimal point, up to 6 characters (01.23);\n"
    "                     H asks for one more decimal\n"
    "  --unit TEXT        unit (LB)\n"
    "  --status BYTES     status bytes, two or more characters (00)\n"
    "  --delay MS         wait before each reply\n"
    "  --pause-after N    pause after the first N bytes of each reply\n"
    "  --pause MS         length of that pause\n"
    "  --extra N          send N more bytes after each reply\n"
    "  --silent           never answer\n"
    "  --garbage          answer with noise\n"
    "  --hangup-after N   hang up after sending N bytes in all\n" +
    posbench::line::NetworkLineUsage(kScaleOwnLine) +
    "  --need-dtr         with --rfc2217: ignore requests while the tool's DTR is low\n";

bool ParseScaleOptions(const std::vector<std::string>& args, ScaleOptions& options,
                       std::string& error) {
    // Starting afresh keeps values from an earlier parse out of this one. After a failure the
    // object may be partly filled, so callers should use it only when the result is true.
    options = ScaleOptions{};
    if (!posbench::line::ParseCommandLine(ScaleCommandOptions(), args, options,
                                          options.line.network, options.name, error))
        return false;
    // The checks on the name and the network settings need the finished parse, since an option
    // later on the line can still change what they read.
    if (!posbench::line::CheckDeviceName(options.name, options.line.network, error)) return false;
    if (!posbench::line::CheckNetworkLineOptions(options.line.network, error)) return false;
    // Tested after the whole line is read, so --need-dtr may stand before or after --rfc2217.
    if (options.line.needDtr && !options.line.network.serve) {
        error = "--need-dtr needs --rfc2217: a pseudo-terminal carries no DTR";
        return false;
    }
    return true;
}

}  // namespace posbench::vscale
