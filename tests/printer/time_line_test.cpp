// The receipt's date and time, in English whatever the locale.
#include "printer/time_line.h"

#include <gtest/gtest.h>

namespace posbench::printer {
namespace {

// Takes calendar numbers and stores them as std::tm counts them: years from 1900, months from 0.
// The weekday, 0 for Sunday, is stored as given and not worked out from the date, so each case
// must supply the right one.
std::tm Time(int year, int month, int day, int weekday, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_wday = weekday;
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
}

// The valid cases cover all twelve months and all seven weekdays, so each table entry is read once
// at least. In the last case month 13 becomes index 12, one past December; it, weekday 9, hour 25
// and minute 61 each print as a question mark, while day and year still appear.
TEST(ReceiptTime, FormatsHourMinuteWeekdayMonthDayYear) {
    const struct {
        std::tm time;
        const char* text;
    } cases[] = {
        {Time(2011, 3, 7, 1, 9, 5), "09:05 Mon, March 07, 2011"},
        {Time(1999, 12, 31, 5, 23, 59), "23:59 Fri, December 31, 1999"},
        {Time(2000, 1, 1, 6, 0, 0), "00:00 Sat, January 01, 2000"},
        {Time(2024, 9, 15, 0, 12, 30), "12:30 Sun, September 15, 2024"},
        {Time(2025, 5, 21, 3, 7, 45), "07:45 Wed, May 21, 2025"},
        {Time(2026, 2, 12, 4, 18, 1), "18:01 Thu, February 12, 2026"},
        {Time(2030, 4, 30, 2, 6, 6), "06:06 Tue, April 30, 2030"},
        {Time(2031, 6, 1, 0, 1, 1), "01:01 Sun, June 01, 2031"},
        {Time(2032, 7, 2, 5, 2, 2), "02:02 Fri, July 02, 2032"},
        {Time(2033, 8, 3, 3, 3, 3), "03:03 Wed, August 03, 2033"},
        {Time(2034, 10, 4, 3, 4, 4), "04:04 Wed, October 04, 2034"},
        {Time(2035, 11, 5, 1, 5, 5), "05:05 Mon, November 05, 2035"},
        // Fields out of range never index past the name tables.
        {Time(2011, 13, 7, 9, 25, 61), "?:? ?, ? 07, 2011"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatReceiptTime(c.time), c.text);
}

}  // namespace
}  // namespace posbench::printer
