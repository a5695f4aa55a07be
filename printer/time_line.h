#pragma once
// The date and time of the sample receipt, "09:05 Mon, March 07, 2011", in English
// whatever the user's locale.
#include <ctime>
#include <string>

namespace posbench::printer {

// Hour and minute in two digits, three-letter weekday, full month name, day of the
// month in two digits, four-digit year. A field out of its range prints as "?".
std::string FormatReceiptTime(const std::tm& time);

}  // namespace posbench::printer
