/*
 * Renders finished device reports as a text table, as JSON or as Prometheus metrics, and writes
 * text to a stream. The three formatters only read the reports and return a string, so the caller
 * decides where it goes. Table and JSON keep the order of the reports, while the metrics are
 * sorted. JSON and metrics each have their own escaping, and both distinguish a printer that gave
 * no answer from one that reports no condition: JSON writes null, and the metrics leave the sample
 * out.
 */
#include "tools/posbench-devices/check_report.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/comm/device_namespace.h"

namespace posbench::devices {
namespace {

// Two digits, with a leading zero: 10 becomes "0A".
std::string Hex(std::uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(b));
    return text;
}

std::string Quoted(const std::string& text) {
    return "\"" + JsonEscaped(text) + "\"";
}

// For fields where an empty string stands for "not known"; a reader of the JSON then sees null
// instead of "".
std::string QuotedOrNull(const std::string& text) {
    return text.empty() ? "null" : Quoted(text);
}

std::string Labels(const DeviceReport& report) {
    return "kind=\"" + std::string(KindName(report.device.kind)) + "\",name=\"" +
           LabelEscaped(report.device.name) + "\",target=\"" + LabelEscaped(report.target) + "\"";
}

// Three decimals keep whole milliseconds exact: 1234 ms, passed as 1.234, prints as "1.234".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// The metrics format allows one HELP and one TYPE line per metric name, so this is called once per
// family, ahead of its samples.
void Gauge(std::string& out, const std::string& name, const std::string& help) {
    out += "# HELP " + name + " " + help + "\n# TYPE " + name + " gauge\n";
}

}  // namespace

std::string JsonEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the "< 0x20" test;
        // as unsigned they are copied unchanged, which keeps UTF-8 names intact.
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20 || b == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(b));
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

std::string LabelEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

bool WriteReport(std::ostream& out, const std::string& text, std::string& error) {
    // Cleared so that an old error from elsewhere is not given as the reason if the stream fails
    // without setting errno.
    errno = 0;
    out << text;
    // Buffered text may fail only when it is pushed out, so the stream is tested after the flush.
    out.flush();
    if (out) return true;
    const int reason = errno;
    error = "cannot write the report";
    if (reason != 0) error += std::string(": ") + std::strerror(reason);
    return false;
}

std::string FormatCheckTable(const std::vector<DeviceReport>& reports) {
    const std::vector<std::string> heads = {"NAME", "KIND", "TARGET", "RESULT", "STATUS", "MS"};
    std::vector<std::vector<std::string>> rows;
    for (const DeviceReport& report : reports) {
        rows.push_back({report.device.name, KindName(report.device.kind),
                        report.target.empty() ? "-" : report.target, ResultName(report.result),
                        report.status.empty() ? "-" : report.status,
                        std::to_string(report.milliseconds)});
    }
    // Each column is as wide as its longest cell or its heading, counted in bytes. Each row must
    // have as many cells as heads, because widths is indexed by cell position.
    std::vector<std::size_t> widths;
    for (const std::string& head : heads) widths.push_back(head.size());
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    auto line = [&](const std::vector<std::string>& cells) {
        std::string text;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            text += cells[i];
            // Two spaces separate columns, and the last one is not padded. With a printer in the
            // list the KIND column is 7 wide, so "scale" is followed by 7 - 5 + 2 = 4 spaces.
            if (i + 1 < cells.size()) text += std::string(widths[i] - cells[i].size() + 2, ' ');
        }
        return text + "\n";
    };
    std::string out = line(heads);
    for (const auto& row : rows) out += line(row);
    std::size_t passed = 0;
    for (const DeviceReport& report : reports) {
        passed += report.passed ? 1 : 0;
        // A device that passed can still have a detail; the suffix keeps its line from being read
        // as a failure.
        if (!report.detail.empty())
            out += report.device.name + ": " + report.detail + (report.passed ? " (passes)" : "") +
                   "\n";
    }
    out += std::to_string(passed) + " of " + std::to_string(reports.size()) + " passed\n";
    return out;
}

// Each object takes one line of the array, and its later keys depend on the kind: weight fields
// for a scale, conditions and status bytes for a printer. No reports give an empty but valid
// array.
std::string FormatCheckJson(const std::vector<DeviceReport>& reports) {
    std::string out = "[\n";
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const DeviceReport& report = reports[i];
        out += "{\"name\":" + Quoted(report.device.name) +
               ",\"kind\":" + Quoted(KindName(report.device.kind)) +
               ",\"target\":" + QuotedOrNull(report.target) +
               ",\"result\":" + Quoted(ResultName(report.result)) +
               ",\"passed\":" + (report.passed ? "true" : "false") +
               ",\"status\":" + QuotedOrNull(report.status) +
               ",\"detail\":" + QuotedOrNull(report.detail) +
               ",\"milliseconds\":" + std::to_string(report.milliseconds);
        if (report.device.kind == DeviceKind::kScale) {
            // Without a scale reading, or with status None, all three scale fields are null, so no
            // weight appears without a status beside it.
            const bool read = report.scale && report.scale->status != ScaleStatus::None;
            out += ",\"weight\":" + (read ? QuotedOrNull(report.scale->weight) : "null") +
                   ",\"unit\":" + (read ? QuotedOrNull(report.scale->unit) : "null") +
                   ",\"scale_status\":" + (read ? Quoted(report.scale->StatusWord()) : "null");
        } else {
            out += ",\"conditions\":";
            // One answered question is enough for a list. An empty list then means that no
            // condition was found, while null means that nothing was answered or that an answer
            // was malformed.
            const bool answered = std::any_of(report.statusBytes.begin(), report.statusBytes.end(),
                                              [](const auto& b) { return b.has_value(); });
            if (answered && report.printer && report.printer->malformedQuestion == 0) {
                out += "[";
                for (std::size_t k = 0; k < report.printer->conditions.size(); ++k) {
                    if (k > 0) out += ",";
                    // The conditions are stored as indexes into kPrinterConditions, which supplies
                    // the words.
                    out += Quoted(kPrinterConditions[report.printer->conditions[k]].word);
                }
                out += "]";
            } else {
                out += "null";
            }
            out += ",\"status_bytes\":[";
            for (std::size_t k = 0; k < report.statusBytes.size(); ++k) {
                if (k > 0) out += ",";
                // An unanswered question keeps its place as null, so a byte's position still tells
                // which question it belongs to.
                out += report.statusBytes[k] ? Quoted(Hex(*report.statusBytes[k])) : "null";
            }
            out += "]";
            out += ",\"port_status\":" +
                   (report.portStatusByte ? Quoted(Hex(*report.portStatusByte)) : "null");
            out += ",\"port_conditions\":";
            if (report.port) {
                out += "[";
                const std::vector<std::string> words = report.port->Conditions();
                for (std::size_t k = 0; k < words.size(); ++k)
                    out += (k > 0 ? "," : "") + Quoted(words[k]);
                out += "]";
            } else {
                out += "null";
            }
        }
        out += i + 1 < reports.size() ? "},\n" : "}\n";
    }
    return out + "]\n";
}

std::string FormatCheckMetrics(const std::vector<DeviceReport>& reports, double unixTime) {
    // Whatever order the devices were given or answered in, one file for one state of
    // the devices: families by name, each family's devices by name and kind.
    std::vector<const DeviceReport*> devices;
    for (const DeviceReport& report : reports) devices.push_back(&report);
    // Folded names are compared, so the case in which a name was typed does not affect its place.
    // Devices that tie on name and kind keep their given order.
    std::stable_sort(devices.begin(), devices.end(), [](const auto* a, const auto* b) {
        const std::string nameA = comm::FoldDeviceName(a->device.name);
        const std::string nameB = comm::FoldDeviceName(b->device.name);
        if (nameA != nameB) return nameA < nameB;
        return a->device.kind < b->device.kind;
    });
    struct Family {
        std::string help;
        std::string samples;
    };
    // Samples are gathered per family because the format wants all lines of one metric together,
    // while the loop below goes device by device. The map also yields the families in name order.
    std::map<std::string, Family> families;
    // The first sample creates its family, so a metric that no device has gets no header either.
    // The help text is overwritten by each call and must be the same for every device.
    auto sample = [&](const std::string& name, const std::string& help, const DeviceReport& report,
                      const std::string& value) {
        Family& family = families[name];
        family.help = help;
        family.samples += name + "{" + Labels(report) + "} " + value + "\n";
    };
    for (const DeviceReport* report : devices) {
        sample("posbench_device_up", "Whether the device passed its check (1) or not (0).", *report,
               report->passed ? "1" : "0");
        sample("posbench_device_check_seconds", "How long the device's check took.", *report,
               Number(static_cast<double>(report->milliseconds) / 1000.0));
        if (const auto& port = report->port) {
            struct Line {
                const char* metric;
                const char* word;
                bool holds;
            };
            // Metric names cannot contain spaces, hence "paper_out" for the name and "paper out"
            // for the help text.
            for (const Line& line : {Line{"offline", "offline", port->offline},
                                     Line{"paper_out", "paper out", port->paperOut},
                                     Line{"error", "error", port->error}}) {
                sample("posbench_printer_port_" + std::string(line.metric),
                       "Whether the printer port reports " + std::string(line.word) +
                           " (1) or not (0).",
                       *report, line.holds ? "1" : "0");
            }
        }
        const auto& status = report->printer;
        // Skips the rest of the loop body, so samples that do not depend on a decoded printer
        // status must be added above this line.
        if (!status || status->malformedQuestion != 0) continue;
        for (std::size_t index = 0; index < kPrinterConditions.size(); ++index) {
            const PrinterCondition& condition = kPrinterConditions[index];
            // Questions count from 1 and statusBytes from 0, so question 1 is looked up at index
            // 0. A condition whose question went unanswered gets no sample, as a 0 would claim
            // that the printer denied it.
            if (!report->statusBytes[static_cast<std::size_t>(condition.question - 1)]) continue;
            sample(
                "posbench_printer_" + std::string(condition.metric),
                "Whether the printer reports " + std::string(condition.word) + " (1) or not (0).",
                *report, status->Holds(index) ? "1" : "0");
        }
    }
    // Belongs to the whole run, so it has no labels and bypasses sample. It is present in each
    // file, and its name sorts ahead of the posbench_device_ and posbench_printer_ families.
    families["posbench_check_timestamp_seconds"] = {
        "When the check ran, in seconds since 1970.",
        "posbench_check_timestamp_seconds " + Number(unixTime) + "\n"};
    std::string out;
    for (const auto& [name, family] : families) {
        Gauge(out, name, family.help);
        out += family.samples;
    }
    return out;
}

}  // namespace posbench::devices
