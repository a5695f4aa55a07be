#pragma once
// What a real-window test expects of the sample receipt printed on the virtual printer:
// the reviewed receipt, with the time line the program printed (the time of the press),
// as the virtual printer decodes it; the port's reset comes first.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "devices/virtual-printer/printer_session.h"
#include "printer/time_line.h"
#include "tests/printer/recording_device.h"

namespace posbench::printer::testing {

// The lines of the command log: "000012  1B 21 31  ESC ! 49 ...".
inline std::vector<std::string> CommandLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line))
        if (line.size() > 8 && line.find_first_not_of("0123456789") == 6 && line[6] == ' ')
            lines.push_back(line);
    return lines;
}

// The time lines a press between `from` and `until` may have printed: the receipt
// clock's own format of each second in between, in the local time.
inline std::vector<std::string> TimeLinesBetween(std::time_t from, std::time_t until) {
    std::vector<std::string> lines;
    for (std::time_t t = from; t <= until && t < from + 3600; ++t) {
        std::tm local{};
        ::localtime_r(&t, &local);
        const std::string line = posbench::printer::FormatReceiptTime(local) + " Order 1234";
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
    }
    return lines;
}

// `receipt` is the virtual printer's text of the receipt, `printerLog` its command log;
// Print Sample was pressed between `pressedFrom` and `pressedUntil`.
inline void ExpectSampleReceipt(const std::string& receipt, const std::string& printerLog,
                                std::time_t pressedFrom, std::time_t pressedUntil) {
    std::string timeLine;
    std::istringstream receiptLines(receipt);
    for (std::string line; std::getline(receiptLines, line);)
        if (line.find(" Order 1234") != std::string::npos) timeLine = line;
    ASSERT_THAT(TimeLinesBetween(pressedFrom, pressedUntil), ::testing::Contains(timeLine))
        << "the time line is not the time of the press";

    Bytes golden = posbench::printer::testing::ReadGolden("sample_receipt.bin");
    const std::string goldenTime = "09:05 Mon, March 07, 2011 Order 1234";
    const auto at = std::search(golden.begin(), golden.end(), goldenTime.begin(), goldenTime.end());
    ASSERT_NE(at, golden.end()) << "tests/golden/sample_receipt.bin is missing or changed";
    golden.erase(at, at + static_cast<long>(goldenTime.size()));
    golden.insert(at, timeLine.begin(), timeLine.end());
    golden.insert(golden.begin(), {0x1B, 0x40});

    std::ostringstream expectedLog;
    posbench::vprinter::PrinterSession expected("", &expectedLog);
    expected.Feed(golden.data(), golden.size());
    expected.Finish();
    ASSERT_EQ(expected.Receipts().size(), 1u);
    EXPECT_EQ(receipt, expected.Receipts()[0]);
    const std::vector<std::string> expectedCommands = CommandLines(expectedLog.str());
    ASSERT_GT(expectedCommands.size(), 10u) << expectedLog.str();
    EXPECT_EQ(CommandLines(printerLog), expectedCommands);
}

}  // namespace posbench::printer::testing
