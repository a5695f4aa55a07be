#include "printer/the_printer_link.h"

#include "printer/printer_link.h"

namespace {
CPrinterLink g_printerLink;
}  // namespace

CPrinterLink& ThePrinterLink() {
    return g_printerLink;
}
