#pragma once
// The fixed texts of the test print jobs.
#include <cstddef>

#include "platform/base/win_types.h"

namespace posbench::printer {

inline constexpr char kReceiptBanner[] =
    "*********************\n"
    "** Harbor Lane BBQ **\n"
    "*********************\n";

// Follows the date and time on the time line.
inline constexpr char kReceiptOrderSuffix[] = " Order 1234\n";

// The price lines are 33 characters long, so the amounts end in one column.
inline constexpr char kReceiptItems[] =
    "-----------------------------------------\n"
    "Pork Rib Plate               5.95\n"
    "Side 1 Beans\n"
    "Side 2 Frys\n"
    "Iced Tea                     1.00\n"
    "-----------------------------------------\n"
    "Hot Link Sandwich Plate      5.95\n"
    "Side 1 Slaw\n"
    "Side 2 Mac\n"
    "Root Beer large              1.50\n"
    "-----------------------------------------\n"
    "                    SUB     14.40\n"
    "                    TAX      1.08\n"
    "                  TOTAL****$15.48\n"
    "\n";

inline constexpr char kReceiptFooter[] =
    "-----------------------------------------\n"
    "      Thanks for Dinning with us\n"
    "Please note our BBQ sauce is available \n"
    "at the register for sale. \n"
    "So Take some home.\n";

inline constexpr char kReceiptTrailingFeeds[] = "\n\n\n\n";

inline constexpr char kTestBarcodeDigits[] = "1234567890123";

// Length of a text constant without its terminating NUL.
template <size_t N>
constexpr LONG TextLength(const char (&)[N]) {
    return static_cast<LONG>(N - 1);
}

static_assert(TextLength(kReceiptBanner) == 66);
static_assert(TextLength(kReceiptItems) == 413);
static_assert(TextLength(kReceiptFooter) == 161);
static_assert(TextLength(kTestBarcodeDigits) == 13);

}  // namespace posbench::printer
