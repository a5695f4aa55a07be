#include "devices/virtual-printer/printer_options.h"

#include <cstdlib>

#include "platform/comm/device_namespace.h"

namespace posbench::vprinter {
namespace {

// --paper, --cover and --error: the condition the status answers report. kNotMine for
// any other option.
posbench::line::OptionResult ParseStateOption(const std::vector<std::string>& args,
                                              std::size_t& i, PrinterState& state,
                                              std::string& error) {
    using posbench::line::OptionResult;
    const std::string& arg = args[i];
    if (arg != "--paper" && arg != "--cover" && arg != "--error") return OptionResult::kNotMine;
    const std::string value = i + 1 < args.size() ? args[++i] : "";
    if (arg == "--paper" && value == "near-end") {
        state.paper = Paper::kNearEnd;
    } else if (arg == "--paper" && value == "out") {
        state.paper = Paper::kOut;
    } else if (arg == "--cover" && value == "open") {
        state.coverOpen = true;
    } else if (arg == "--error" && value == "cutter") {
        state.cutterError = true;
    } else {
        const char* values = arg == "--paper" ? "near-end or out" : arg == "--cover" ? "open" : "cutter";
        error = arg + " takes " + values + (value.empty() ? "" : ", not " + value);
        return OptionResult::kBad;
    }
    return OptionResult::kTaken;
}

}  // namespace

const std::string kPrinterUsage =
    "usage: virtual-printer NAME [options]\n"
    "       virtual-printer --attach TTY [options]\n"
    "  NAME               device name to register, e.g. COM3\n"
    "  --out DIR          where receipt-N.png and receipt-N.txt go (.)\n"
    "  --offline          never read, as a printer that is off (CTS low on a network line)\n"
    "  --offline-after N  read N bytes, then go offline, as a printer switched off in mid-job\n"
    "  --busy-after N     stop reading after each N bytes, dropping CTS on a network line,\n"
    "  --busy-ms MS       for this long (1000)\n"
    "  --model MODEL      the paper and fonts (models: default, 80mm, 58mm)\n"
    "  --cutter-gap-mm MM distance from the print head up to the cutter, 0 to 100\n"
    "                     (the model's own: 0 for default, 15 for the others)\n"
    "  --tcp[=PORT]       take ESC/POS raw on TCP as a network printer, one connection\n"
    "                     at a time; PORT 9100 unless given, 0: any free port (--listen\n"
    "                     sets the address)\n"
    "  --paper near-end|out  the paper its status answers report (DLE EOT)\n"
    "  --cover open       its cover is open\n"
    "  --error cutter     its cutter has failed\n"
    "                     (an open cover, no paper or a cutter error make it off-line:\n"
    "                     it still reads and answers the status questions)\n" +
    posbench::line::NetworkLineUsage(kPrinterOwnLine);

bool ParsePrinterOptions(const std::vector<std::string>& args, PrinterOptions& options,
                         std::string& error) {
    options = PrinterOptions{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--offline") {
            options.offline = true;
            continue;
        }
        const auto tcp = posbench::line::ParsePortFlag(arg, "--tcp", options.tcp, options.tcpPort, error);
        if (tcp == posbench::line::OptionResult::kBad) return false;
        if (tcp == posbench::line::OptionResult::kTaken) continue;
        posbench::line::OptionResult taken = ParseStateOption(args, i, options.state, error);
        if (taken == posbench::line::OptionResult::kNotMine)
            taken = posbench::line::ParseNetworkLineOption(args, i, options.network, error);
        switch (taken) {
            case posbench::line::OptionResult::kTaken:
                continue;
            case posbench::line::OptionResult::kBad:
                return false;
            case posbench::line::OptionResult::kNotMine:
                break;
        }
        if (arg.empty() || arg[0] != '-') {
            if (!options.name.empty()) {
                error = "more than one name: " + arg;
                return false;
            }
            options.name = arg;
            continue;
        }
        if (arg != "--out" && arg != "--busy-after" && arg != "--busy-ms" &&
            arg != "--offline-after" && arg != "--model" && arg != "--cutter-gap-mm") {
            error = "unknown option " + arg;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (arg == "--out") {
            options.outDir = value;
            continue;
        }
        if (arg == "--model") {
            options.model = value;
            continue;
        }
        if (arg == "--cutter-gap-mm") {
            char* end = nullptr;
            const double mm = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !(mm >= 0 && mm <= 100)) {
                error = arg + " takes millimetres from 0 to 100, not " + value;
                return false;
            }
            options.cutterGapMm = mm;
            continue;
        }
        long number = 0;
        if (!posbench::line::ParseOptionCount(value, number)) {
            error = arg + " takes a number, not " + value;
            return false;
        }
        if (arg == "--busy-after")
            options.busyAfter = number;
        else if (arg == "--offline-after")
            options.offlineAfter = number;
        else
            options.busyMs = static_cast<int>(number);
    }
    const bool attached = !options.network.attach.empty();
    if (options.name.empty() && !attached) {
        error = "no device name";
        return false;
    }
    if (!options.name.empty() && attached) {
        error = "--attach takes no NAME: the tool opens the other end of the line";
        return false;
    }
    if (!attached && !posbench::comm::IsValidDeviceName(options.name)) {
        error = options.name + " cannot name a device";
        return false;
    }
    if (!options.tcp) return posbench::line::CheckNetworkLineOptions(options.network, error);
    if (options.network.serve) {
        error = "--tcp and --rfc2217 are two ways to serve: give one";
        return false;
    }
    if (attached) {
        error = "--tcp and --attach are two ways to serve: give one";
        return false;
    }
    if (options.network.lineGiven) {
        error = "--line needs --rfc2217: raw TCP carries no line settings";
        return false;
    }
    return true;
}

}  // namespace posbench::vprinter
