/*
 * Parses the words into one CheckCommandLine, runs the checks with it, then writes the metrics
 * file, if one was asked for, and the report. One error string passes through the parsers and
 * writers, and RunCheckCommand prints it to err. Devices from the command line and from list files
 * land in the same vector, so the tests for an empty or repeated list wait until the last word is
 * read. The exit code is first settled from the reports; after that a failed write can turn 0 into
 * 1, but nothing turns 1 back into 0.
 */
#include "tools/posbench-devices/check_command.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "platform/comm/line_settings.h"
#include "tools/posbench-devices/atomic_file.h"
#include "tools/posbench-devices/check_list.h"
#include "tools/posbench-devices/check_report.h"
#include "tools/posbench-devices/check_run.h"

namespace posbench::devices {

const char* const kCheckUsage =
    "usage: posbench-devices check [options] [KIND:NAME ...]\n"
    "  KIND:NAME          scale:COM7 or printer:COM3\n"
    "  --from FILE        more devices, one KIND:NAME a line ('#' comments)\n"
    "  --json             one JSON object per device instead of the table\n"
    "  --prometheus FILE  also write the metrics for node_exporter's textfile collector\n"
    "  --jobs N           devices being opened at one moment, at most (64)\n"
    "  --timeout SECONDS  overall deadline (15)\n"
    "  --line BAUD,DATA,PARITY,STOP  a scale's line (9600,7,E,1)\n"
    "  --strict           a printer without a status answer fails\n";

namespace {

// An empty metricsFile means that no metrics are written.
struct CheckCommandLine {
    std::vector<DeviceToCheck> devices;
    bool json = false;
    std::string metricsFile;
    CheckRunOptions run;
};

// Changes the four line settings together or, when the text is refused, none of them. Speed and
// data bits are loaded from the current settings before parsing; the results are then stored as
// the DCB codes them.
bool ParseScaleLine(const std::string& text, CheckSettings& settings, std::string& error) {
    line::LineSettings parsed;
    parsed.baud = settings.scaleBaud;
    parsed.dataBits = settings.scaleDataBits;
    if (!line::ParseLineSettings(text, parsed, error)) return false;
    const DCB dcb = line::ToDcb(parsed);
    settings.scaleBaud = dcb.BaudRate;
    settings.scaleDataBits = dcb.ByteSize;
    settings.scaleParity = dcb.Parity;
    settings.scaleStopBits = dcb.StopBits;
    return true;
}

// On false, line may already hold devices and options from earlier words, so it must not be used.
// A repeated --prometheus, --jobs or --timeout replaces the earlier value, while each --from adds
// to the devices collected so far.
bool ParseCommandLine(const std::vector<std::string>& args, CheckCommandLine& line,
                      std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--json") {
            line.json = true;
            continue;
        }
        if (arg == "--strict") {
            line.run.settings.strict = true;
            continue;
        }
        // A word with a single dash also lands here and is refused by ParseCheckWord unless it has
        // the KIND:NAME form.
        if (arg.rfind("--", 0) != 0) {
            DeviceToCheck device;
            if (!ParseCheckWord(arg, device, error)) return false;
            line.devices.push_back(std::move(device));
            continue;
        }
        // Testing the name before looking for a value makes a misspelt last option "unknown"
        // rather than "needs a value". It also leaves --timeout as the one case for the final else
        // below, so a new option needs a branch of its own as well as a place in this list.
        if (arg != "--from" && arg != "--prometheus" && arg != "--jobs" && arg != "--timeout" &&
            arg != "--line") {
            error = "unknown option " + arg;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        // The next word is taken whatever it looks like, so "--prometheus --json" names a file
        // called --json.
        const std::string& value = args[++i];
        if (arg == "--from") {
            if (!ReadCheckList(value, line.devices, error)) return false;
        } else if (arg == "--prometheus") {
            line.metricsFile = value;
        } else if (arg == "--line") {
            if (!ParseScaleLine(value, line.run.settings, error)) return false;
        } else if (arg == "--jobs") {
            int jobs = 0;
            const char* last = value.data() + value.size();
            // The end test refuses trailing text such as "8x"; code catches an empty value and a
            // number too large for int.
            const auto [end, code] = std::from_chars(value.data(), last, jobs);
            if (code != std::errc() || end != last || jobs < 1 || jobs > 4096) {
                error = "--jobs takes a number from 1 to 4096, not " + value;
                return false;
            }
            line.run.jobs = jobs;
        } else {
            char* end = nullptr;
            const double seconds = std::strtod(value.c_str(), &end);
            // Written as a negated range so that NaN, for which both comparisons are false, is
            // refused too; "inf" fails the upper bound.
            if (value.empty() || *end != '\0' || !(seconds > 0 && seconds <= 3600)) {
                error = "--timeout takes seconds above 0, up to 3600, not " + value;
                return false;
            }
            // Fractions are kept to the millisecond: 2.5 becomes 2500.
            line.run.timeout = std::chrono::milliseconds(std::llround(seconds * 1000));
        }
    }
    if (line.devices.empty()) {
        error = "no device to check";
        return false;
    }
    if (const std::string repeated = RepeatedName(line.devices); !repeated.empty()) {
        error = repeated + " is listed twice";
        return false;
    }
    return true;
}

}  // namespace

int RunCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CheckCommandLine line;
    std::string error;
    if (!ParseCommandLine(args, line, error)) {
        err << "posbench-devices check: " << error << "\n" << kCheckUsage;
        return 2;
    }
    // Hundreds of workers each allocate a few small records; glibc would give many of
    // them an arena of their own, each keeping its pages, for no gain in speed here.
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 2);
#endif
    // Taken before the checks run, so the timestamp in the metrics marks their start, not their
    // end.
    const double startedAt =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const CheckRun run = RunChecks(line.devices, line.run);
    bool allPassed = true;
    for (const DeviceReport& report : run.reports) allPassed = allPassed && report.passed;
    int code = allPassed ? 0 : 1;
    // The metrics file comes first: a reader of the output that goes away early must not
    // cost the collector its file.
    if (!line.metricsFile.empty() &&
        !ReplaceFileAtomically(line.metricsFile, FormatCheckMetrics(run.reports, startedAt),
                               error)) {
        err << "posbench-devices check: " << error << "\n";
        code = 1;
    }
    // The report is written even when the metrics file failed, so one bad path does not hide the
    // results.
    if (!WriteReport(out, line.json ? FormatCheckJson(run.reports) : FormatCheckTable(run.reports),
                     error)) {
        err << "posbench-devices check: " << error << "\n";
        code = 1;
    }
    if (run.stragglers) {
        // Workers still inside a device use the comm layer's state, and a normal exit
        // would run the program's destructors under them. What they would find is no
        // longer wanted, so the process ends without tearing anything down.
        err.flush();
        // _Exit need not flush C streams, so they are flushed here; WriteReport has already
        // flushed out.
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

}  // namespace posbench::devices
