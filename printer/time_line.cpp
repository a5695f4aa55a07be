/*
 * Builds the receipt's time line from fixed English name tables and range-checked numbers, so the
 * locale has no part in it.
 */
#include "printer/time_line.h"

#include <cstdio>

namespace posbench::printer {
namespace {
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

// Values outside 0 to limit give "?", which also keeps the text within the four-byte buffer; 7
// gives "07".
std::string TwoDigits(int value, int limit) {
    if (value < 0 || value > limit) return "?";
    char text[4];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

template <size_t N>
std::string Name(const char* const (&names)[N], int index) {
    return index >= 0 && static_cast<size_t>(index) < N ? names[index] : "?";
}
}  // namespace

std::string FormatReceiptTime(const std::tm& time) {
    char year[16];
    // Widened before 1900 is added, so a huge tm_year cannot overflow int; 111 gives "2011".
    std::snprintf(year, sizeof year, "%04lld", static_cast<long long>(time.tm_year) + 1900);
    // TwoDigits accepts 0, so the day of the month is tested for at least 1 separately.
    return TwoDigits(time.tm_hour, 23) + ":" + TwoDigits(time.tm_min, 59) + " " +
           Name(kWeekdays, time.tm_wday) + ", " + Name(kMonths, time.tm_mon) + " " +
           (time.tm_mday >= 1 ? TwoDigits(time.tm_mday, 31) : "?") + ", " + year;
}

}  // namespace posbench::printer
