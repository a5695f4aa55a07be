#include "devices/virtual-scale/scale_options.h"

#include <charconv>

const char* const kScaleUsage =
    "usage: virtual-scale NAME [options]\n"
    "  NAME               device name to register, e.g. COM7\n"
    "  --weight TEXT      weight with its decimal point (01.23)\n"
    "  --unit TEXT        unit (LB)\n"
    "  --status XY        status pair, any two characters (00)\n"
    "  --delay MS         wait before each reply\n"
    "  --pause-after N    pause after the first N bytes of each reply\n"
    "  --pause MS         length of that pause\n"
    "  --extra N          send N more bytes after each reply\n"
    "  --silent           never answer\n"
    "  --garbage          answer with noise\n"
    "  --hangup-after N   hang up after sending N bytes in all\n";

namespace {

bool ParseNumber(const std::string& text, long& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= 0 && value <= 100000000;
}

}  // namespace

bool ParseScaleOptions(const std::vector<std::string>& args, ScaleOptions& options,
                       std::string& error) {
    options = ScaleOptions{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--silent") {
            options.settings.silent = true;
            continue;
        }
        if (arg == "--garbage") {
            options.settings.garbage = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0) {
            if (!options.name.empty()) {
                error = "more than one name: " + arg;
                return false;
            }
            options.name = arg;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (arg == "--weight") {
            options.settings.weight = value;
        } else if (arg == "--unit") {
            options.settings.unit = value;
        } else if (arg == "--status") {
            if (value.size() != 2) {
                error = "--status takes exactly two characters";
                return false;
            }
            options.settings.status = value;
        } else {
            long number = 0;
            if (!ParseNumber(value, number)) {
                error = arg + " takes a number, not " + value;
                return false;
            }
            if (arg == "--delay")
                options.settings.delayMs = static_cast<int>(number);
            else if (arg == "--pause-after")
                options.settings.pauseAfter = static_cast<int>(number);
            else if (arg == "--pause")
                options.settings.pauseMs = static_cast<int>(number);
            else if (arg == "--extra")
                options.settings.extra = static_cast<int>(number);
            else if (arg == "--hangup-after")
                options.settings.hangupAfter = number;
            else {
                error = "unknown option " + arg;
                return false;
            }
        }
    }
    if (options.name.empty()) {
        error = "no device name";
        return false;
    }
    return true;
}
