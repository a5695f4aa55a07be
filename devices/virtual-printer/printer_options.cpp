/*
 * Turns the argument list into a PrinterOptions value. A static table ties each option name to a
 * small function that checks and stores its value, and the shared command line parser works from
 * that table. ParsePrinterOptions() then checks the device name and the rules between options,
 * which no single table entry can see. A failure comes back as false with the reason in error, and
 * options may by then be partly filled, so it is meaningful only after true.
 */
#include "devices/virtual-printer/printer_options.h"

#include <cstdlib>

#include "devices/line/command_options.h"
#include "devices/virtual-printer/printer_model.h"

namespace posbench::vprinter {
// The model names are written out by hand here, while the message in TakeModel() builds them from
// the model table, so a new model has to be added to this text too.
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

namespace {

// --paper, --cover and --error: the condition the status answers report.
bool TakeCondition(const std::string& option, const std::string& value, PrinterState& state,
                   std::string& error) {
    // Option and value are tested together, so a word that belongs to another option is refused:
    // "--cover out" ends in the last branch.
    if (option == "--paper" && value == "near-end") {
        state.paper = Paper::kNearEnd;
    } else if (option == "--paper" && value == "out") {
        // Near-end and out share one field and replace each other, while an open cover and a
        // cutter error are separate flags that can be set alongside either.
        state.paper = Paper::kOut;
    } else if (option == "--cover" && value == "open") {
        state.coverOpen = true;
    } else if (option == "--error" && value == "cutter") {
        state.cutterError = true;
    } else {
        // Picks the accepted words for the message: "--cover shut" gives "--cover takes open, not
        // shut".
        const char* values = option == "--paper"   ? "near-end or out"
                             : option == "--cover" ? "open"
                                                   : "cutter";
        error = option + " takes " + values + ", not " + value;
        return false;
    }
    return true;
}

bool TakeCutterGap(const std::string& value, double& gapMm, std::string& error) {
    char* end = nullptr;
    const double mm = std::strtod(value.c_str(), &end);
    // An empty value needs its own test, since strtod then returns 0 with end at the terminator.
    // The end test refuses trailing text such as "15mm", and the negated range also refuses NaN,
    // for which both comparisons are false.
    if (value.empty() || *end != '\0' || !(mm >= 0 && mm <= 100)) {
        error = "--cutter-gap-mm takes millimetres from 0 to 100, not " + value;
        return false;
    }
    // The default of -1 lies outside the accepted range, so an explicit 0 stays distinct from "the
    // model's own".
    gapMm = mm;
    return true;
}

bool TakeModel(const std::string& value, std::string& model, std::string& error) {
    if (!FindPrinterModel(value)) {
        error = "no model " + value + " (models: " + PrinterModelNames() + ")";
        return false;
    }
    // Only the name is stored; the model found above is dropped.
    model = value;
    return true;
}

const posbench::line::CommandOptions<PrinterOptions>& PrinterCommandOptions() {
    using posbench::line::CountOption;
    using posbench::line::FlagOption;
    using P = PrinterOptions;
    // Built on the first call and reused afterwards. The flag and count helpers take a function
    // returning a reference to the member to fill, which lets CountOption serve both long and int
    // fields.
    static const posbench::line::CommandOptions<PrinterOptions> table = {
        {"--out", true,
         [](P& o, const std::string& v, std::string&) {
             o.outDir = v;
             return true;
         }},
        FlagOption<P>("--offline", [](P& o) -> bool& { return o.offline; }),
        CountOption<P>("--offline-after", [](P& o) -> long& { return o.offlineAfter; }),
        CountOption<P>("--busy-after", [](P& o) -> long& { return o.busyAfter; }),
        CountOption<P>("--busy-ms", [](P& o) -> int& { return o.busyMs; }),
        {"--model", true,
         [](P& o, const std::string& v, std::string& e) { return TakeModel(v, o.model, e); }},
        {"--cutter-gap-mm", true,
         [](P& o, const std::string& v, std::string& e) {
             return TakeCutterGap(v, o.cutterGapMm, e);
         }},
        posbench::line::PortFlagOption<P>(
            "--tcp", [](P& o) -> bool& { return o.tcp; },
            [](P& o) -> std::uint16_t& { return o.tcpPort; }),
        {"--paper", true,
         [](P& o, const std::string& v, std::string& e) {
             // The handler receives only the value, so each of these three entries passes its own
             // option name on for the comparison and the error text.
             return TakeCondition("--paper", v, o.state, e);
         }},
        {"--cover", true,
         [](P& o, const std::string& v, std::string& e) {
             return TakeCondition("--cover", v, o.state, e);
         }},
        {"--error", true,
         [](P& o, const std::string& v, std::string& e) {
             return TakeCondition("--error", v, o.state, e);
         }},
    };
    return table;
}

}  // namespace

bool ParsePrinterOptions(const std::vector<std::string>& args, PrinterOptions& options,
                         std::string& error) {
    // Starts from the defaults, so nothing from an earlier parse into the same object survives.
    options = PrinterOptions{};
    if (!posbench::line::ParseCommandLine(PrinterCommandOptions(), args, options, options.network,
                                          options.name, error))
        return false;
    if (!posbench::line::CheckDeviceName(options.name, options.network, error)) return false;
    const bool attached = !options.network.attach.empty();
    // Without --tcp the shared network line rules decide; with it they are skipped and the checks
    // below apply instead.
    if (!options.tcp) return posbench::line::CheckNetworkLineOptions(options.network, error);
    if (options.network.serve) {
        error = "--tcp and --rfc2217 are two ways to serve: give one";
        return false;
    }
    if (attached) {
        error = "--tcp and --attach are two ways to serve: give one";
        return false;
    }
    // The network options start out with the printer's own line settings, so a flag is needed to
    // tell whether --line was given.
    if (options.network.lineGiven) {
        error = "--line needs --rfc2217: raw TCP carries no line settings";
        return false;
    }
    return true;
}

}  // namespace posbench::vprinter
