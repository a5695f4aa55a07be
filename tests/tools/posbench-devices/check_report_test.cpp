// What the check tells, from reports made by hand: the table, JSON and metrics carry
// every device, and names that hold quotes or control characters cannot break them.
#include "tools/posbench-devices/check_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sstream>

namespace posbench::devices {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Three outcomes the formats must tell apart: a scale that passed, a printer that answered with a
// fault, and a name that leads to no device. The order matters, as a later test copies the printer
// by its index, 1.
std::vector<DeviceReport> SampleReports() {
    DeviceReport scale;
    scale.device = {DeviceKind::kScale, "COM7"};
    scale.target = "/dev/pts/4";
    scale.result = CheckResult::kOk;
    scale.passed = true;
    scale.status = "01.23 LB, ok";
    scale.milliseconds = 105;
    // Only a scale carries a reading; it supplies the weight, unit and scale_status fields of the
    // JSON.
    ScaleReading reading;
    reading.status = ScaleStatus::Ok;
    reading.weight = "01.23";
    reading.unit = "LB";
    scale.scale = reading;

    DeviceReport printer;
    printer.device = {DeviceKind::kPrinter, "LANE \"2\"\n"};
    printer.target = "rfc2217://127.0.0.1:4001";
    printer.result = CheckResult::kFault;
    printer.status = "offline, cover open";
    printer.detail = "the printer reports offline, cover open";
    printer.milliseconds = 4;
    // Against the plain 0x12 of the last two bytes, the first has 0x08 added and the second 0x04.
    // The tests expect the decoded result to read offline and cover open.
    printer.statusBytes = {0x1A, 0x16, 0x12, 0x12};
    printer.printer = DecodePrinterStatus(printer.statusBytes);

    // Target, status and status bytes stay unset, so this report shows how each format writes
    // missing values: null in the JSON, an empty target label in the metrics.
    DeviceReport gone;
    gone.device = {DeviceKind::kPrinter, "COM9"};
    gone.result = CheckResult::kNotFound;
    gone.detail = "COM9 names no device";
    return {scale, printer, gone};
}

TEST(CheckReport, JsonHasOneObjectPerDeviceWithStableFields) {
    const std::string json = FormatCheckJson(SampleReports());
    // Comparing the whole text also catches a renamed, moved or dropped field. Scales and printers
    // share the fields up to milliseconds and then differ. Missing values are written as null and
    // not left out, and status_bytes keeps its four places even when nothing was read.
    EXPECT_EQ(json,
              "[\n"
              "{\"name\":\"COM7\",\"kind\":\"scale\",\"target\":\"/dev/pts/4\",\"result\":\"ok\","
              "\"passed\":true,\"status\":\"01.23 LB, ok\",\"detail\":null,\"milliseconds\":105,"
              "\"weight\":\"01.23\",\"unit\":\"LB\",\"scale_status\":\"ok\"},\n"
              "{\"name\":\"LANE \\\"2\\\"\\u000a\",\"kind\":\"printer\","
              "\"target\":\"rfc2217://127.0.0.1:4001\",\"result\":\"fault\",\"passed\":false,"
              "\"status\":\"offline, cover open\","
              "\"detail\":\"the printer reports offline, cover open\",\"milliseconds\":4,"
              "\"conditions\":[\"offline\",\"cover open\"],"
              "\"status_bytes\":[\"1A\",\"16\",\"12\",\"12\"],"
              "\"port_status\":null,\"port_conditions\":null},\n"
              "{\"name\":\"COM9\",\"kind\":\"printer\",\"target\":null,\"result\":\"not-found\","
              "\"passed\":false,\"status\":null,\"detail\":\"COM9 names no device\","
              "\"milliseconds\":0,\"conditions\":null,\"status_bytes\":[null,null,null,null],"
              "\"port_status\":null,\"port_conditions\":null}\n"
              "]\n");
}

TEST(CheckReport, TableListsEveryDeviceAndWhyItFailed) {
    const std::string table = FormatCheckTable(SampleReports());
    EXPECT_THAT(table, HasSubstr("NAME"));
    EXPECT_THAT(table, HasSubstr("COM7  "));
    EXPECT_THAT(table, HasSubstr("01.23 LB, ok"));
    EXPECT_THAT(table, HasSubstr("COM9: COM9 names no device\n"));
    // Only the scale sets passed; the other two reports leave it at its default, which counts as
    // not passed.
    EXPECT_THAT(table, HasSubstr("1 of 3 passed\n"));
}

TEST(CheckReport, MetricsGiveUpSecondsConditionsAndTheTimeOfTheRun) {
    // The second argument is the time of the run in seconds; its half second is expected back with
    // three decimals, as 1700000000.500.
    const std::string metrics = FormatCheckMetrics(SampleReports(), 1700000000.5);
    // After C++ unescaping, the label holds a backslash before each quote and a backslash with the
    // letter n for the line end, so the sample stays on one line.
    const std::string printerLabels =
        "{kind=\"printer\",name=\"LANE \\\"2\\\"\\n\",target=\"rfc2217://127.0.0.1:4001\"}";
    EXPECT_THAT(metrics, HasSubstr("# TYPE posbench_device_up gauge\n"));
    EXPECT_THAT(
        metrics,
        HasSubstr("posbench_device_up{kind=\"scale\",name=\"COM7\",target=\"/dev/pts/4\"} 1\n"));
    EXPECT_THAT(metrics, HasSubstr("posbench_device_up" + printerLabels + " 0\n"));
    EXPECT_THAT(metrics,
                HasSubstr("posbench_device_up{kind=\"printer\",name=\"COM9\",target=\"\"} 0\n"));
    // The report's 105 milliseconds, given in seconds.
    EXPECT_THAT(metrics, HasSubstr("posbench_device_check_seconds{kind=\"scale\",name=\"COM7\","
                                   "target=\"/dev/pts/4\"} 0.105\n"));
    // A printer that answered gets a line for a condition that holds and also for one that does
    // not, 1 and 0, so a missing line means that nothing is known.
    EXPECT_THAT(metrics, HasSubstr("posbench_printer_cover_open" + printerLabels + " 1\n"));
    EXPECT_THAT(metrics, HasSubstr("posbench_printer_paper_out" + printerLabels + " 0\n"));
    EXPECT_THAT(metrics,
                Not(HasSubstr("posbench_printer_paper_out{kind=\"printer\",name=\"COM9\"")))
        << "a printer that did not answer has no conditions";
    EXPECT_THAT(metrics, HasSubstr("posbench_check_timestamp_seconds 1700000000.500\n"));

    // A printer whose answer was no status answer tells no condition either.
    DeviceReport garbled;
    garbled.device = {DeviceKind::kPrinter, "LPT4"};
    garbled.result = CheckResult::kGarbled;
    garbled.statusBytes = {0xFF, 0x12, 0x12, 0x12};
    garbled.printer = DecodePrinterStatus(garbled.statusBytes);
    // The decoded status has a value even for a bad answer, so its presence alone does not show
    // that the conditions can be used. This makes sure the sample really decodes as malformed;
    // otherwise the check for absent metrics would test another case.
    ASSERT_NE(garbled.printer->malformedQuestion, 0);
    const std::string withGarbled = FormatCheckMetrics({garbled}, 1700000000.5);
    EXPECT_THAT(withGarbled, HasSubstr("posbench_device_up{kind=\"printer\",name=\"LPT4\""));
    EXPECT_THAT(withGarbled, Not(HasSubstr("posbench_printer_")));
}

TEST(CheckReport, MetricsComeInOneOrderWhateverTheOrderOfTheDevices) {
    std::vector<DeviceReport> reports = SampleReports();
    // The sample has just one printer with decoded conditions. A second one gives the condition
    // families two entries each, so that their order can differ at all.
    DeviceReport second = reports[1];
    second.device.name = "LPT2";
    second.statusBytes = {0x16, 0x12, 0x12, 0x72};
    second.printer = DecodePrinterStatus(second.statusBytes);
    reports.push_back(second);
    const std::string metrics = FormatCheckMetrics(reports, 1700000000.5);
    // The same reports in the opposite order have to give the same text, byte for byte.
    std::reverse(reports.begin(), reports.end());
    EXPECT_EQ(FormatCheckMetrics(reports, 1700000000.5), metrics);

    // Families by name, each family's devices by name.
    std::vector<std::string> families;
    std::vector<std::string> upNames;
    std::istringstream lines(metrics);
    for (std::string line; std::getline(lines, line);) {
        // The prefix is 7 characters long and the family name runs to the next space: "# TYPE
        // posbench_device_up gauge" gives posbench_device_up.
        if (line.rfind("# TYPE ", 0) == 0)
            families.push_back(line.substr(7, line.find(' ', 7) - 7));
        if (line.rfind("posbench_device_up{", 0) == 0) {
            // Adding 6 steps over name=" to the value. Four characters hold the whole of COM7,
            // COM9 and LPT2, and cut the quoted name down to LANE, which avoids undoing its
            // escapes.
            const std::size_t name = line.find("name=\"") + 6;
            upNames.push_back(line.substr(name, 4));
        }
    }
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end())) << metrics;
    // This family sorts first because its name goes on with a c after posbench_, ahead of the d of
    // the device families and the p of the printer ones.
    EXPECT_EQ(families.front(), "posbench_check_timestamp_seconds");
    // Sorted by name across kinds: grouping by kind first would put the printers ahead of the
    // scale and move COM7 to the end.
    EXPECT_EQ(upNames, (std::vector<std::string>{"COM7", "COM9", "LANE", "LPT2"}));
}

TEST(CheckReport, AReportThatCannotBeWrittenSaysSo) {
    std::string error;
    std::ostringstream out;
    EXPECT_TRUE(WriteReport(out, "1 of 1 passed\n", error));
    EXPECT_EQ(out.str(), "1 of 1 passed\n");
    // A stream that failed without a system error gives no system text.
    std::ostringstream broken;
    // Setting the bit by hand makes the write fail without any system call, so errno gets no value
    // from it.
    broken.setstate(std::ios::badbit);
    // An errno left over from earlier work could otherwise add an unrelated system text to the
    // message.
    errno = 0;
    EXPECT_FALSE(WriteReport(broken, "1 of 1 passed\n", error));
    EXPECT_EQ(error, "cannot write the report");
}

TEST(CheckReport, APrinterPortsStatusIsInTheJsonAndTheMetrics) {
    DeviceReport printer;
    printer.device = {DeviceKind::kPrinter, "LPT1"};
    printer.target = "/dev/usb/lp0";
    // The printer itself gave no answer, yet what its port reports must still come through.
    printer.result = CheckResult::kNoAnswer;
    // In the USB printer class's status byte 0x20 means paper empty, 0x10 selected and 0x08 no
    // error. 0x28 is 0x20 + 0x08, so offline comes from the missing 0x10, and the error metric
    // below is 0.
    ApplyPortStatus(printer, 0x28);  // not selected, paper empty, no error
    const std::string json = FormatCheckJson({printer});
    EXPECT_THAT(
        json,
        HasSubstr(",\"port_status\":\"28\",\"port_conditions\":[\"offline\",\"paper out\"]}"));
    const std::string metrics = FormatCheckMetrics({printer}, 1700000000.5);
    const std::string labels = "{kind=\"printer\",name=\"LPT1\",target=\"/dev/usb/lp0\"}";
    EXPECT_THAT(metrics, HasSubstr("posbench_printer_port_offline" + labels + " 1\n"));
    EXPECT_THAT(metrics, HasSubstr("posbench_printer_port_paper_out" + labels + " 1\n"));
    EXPECT_THAT(metrics, HasSubstr("posbench_printer_port_error" + labels + " 0\n"));
    EXPECT_THAT(metrics, HasSubstr("# HELP posbench_printer_port_paper_out Whether the printer "
                                   "port reports paper out (1) or not (0).\n"));
    // None of the sample reports went through ApplyPortStatus, so the port families must be absent
    // altogether and not show zeros.
    EXPECT_THAT(FormatCheckMetrics(SampleReports(), 0), Not(HasSubstr("posbench_printer_port_")))
        << "ports without a class status have none";
}

}  // namespace
}  // namespace posbench::devices
