#pragma once
// What a real-window test expects of the sample receipt printed on the virtual printer:
// the reviewed receipt, with the time line the program printed, as the virtual printer
// decodes it; the port's reset comes first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "devices/virtual-printer/printer_session.h"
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

// "09:05 Mon, March 07, 2011 Order 1234": the printed time line without its line end.
inline bool IsTimeLine(const std::string& line) {
    int hour = -1, minute = -1, day = 0, year = 0;
    char weekday[8] = {}, month[16] = {};
    char tail[16] = {};
    if (std::sscanf(line.c_str(), "%2d:%2d %3[A-Za-z], %15[A-Za-z] %2d, %4d Order %15s", &hour,
                    &minute, weekday, month, &day, &year, tail) != 7)
        return false;
    return line.size() > 20 && hour < 24 && minute < 60 && day >= 1 && std::string(tail) == "1234";
}

// `receipt` is the virtual printer's text of the receipt, `printerLog` its command log.
inline void ExpectSampleReceipt(const std::string& receipt, const std::string& printerLog) {
    std::string timeLine;
    std::istringstream receiptLines(receipt);
    for (std::string line; std::getline(receiptLines, line);)
        if (line.find(" Order 1234") != std::string::npos) timeLine = line;
    ASSERT_TRUE(IsTimeLine(timeLine)) << "time line \"" << timeLine << "\"";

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
