#include "devices/virtual-scale/scale_options.h"

namespace posbench::vscale {

const std::string kScaleUsage =
    "usage: virtual-scale NAME [options]\n"
    "       virtual-scale --attach TTY [options]\n"
    "  NAME               device name to register, e.g. COM7\n"
    "  --weight TEXT      weight with its decimal point (01.23); H asks for one more decimal\n"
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
        if (arg == "--need-dtr") {
            options.line.needDtr = true;
            continue;
        }
        switch (posbench::line::ParseNetworkLineOption(args, i, options.line.network, error)) {
            case posbench::line::OptionResult::kTaken:
                continue;
            case posbench::line::OptionResult::kBad:
                return false;
            case posbench::line::OptionResult::kNotMine:
                break;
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
            if (value.size() < 2) {
                error = "--status takes two or more characters";
                return false;
            }
            options.settings.status = value;
        } else {
            long number = 0;
            if (!posbench::line::ParseOptionCount(value, number)) {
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
    const bool attached = !options.line.network.attach.empty();
    if (options.name.empty() && !attached) {
        error = "no device name";
        return false;
    }
    if (!options.name.empty() && attached) {
        error = "--attach takes no NAME: the tool opens the other end of the line";
        return false;
    }
    if (!posbench::line::CheckNetworkLineOptions(options.line.network, error)) return false;
    if (options.line.needDtr && !options.line.network.serve) {
        error = "--need-dtr needs --rfc2217: a pseudo-terminal carries no DTR";
        return false;
    }
    return true;
}

}  // namespace posbench::vscale
