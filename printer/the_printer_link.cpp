/*
 * Hands every caller the same file-local link, so its port state is shared.
 */
#include "printer/the_printer_link.h"

#include "printer/printer_link.h"

namespace {
CPrinterLink g_printerLink;
}  // namespace

CPrinterLink& posbench::printer::ThePrinterLink() {
    return g_printerLink;
}
