#pragma once
// The printer profiles the virtual printer can act as: paper width, resolution, the two
// fonts' cells, and where the cutter sits.
#include <optional>
#include <string>

namespace posbench::vprinter {

struct PrinterModel {
    const char* name;
    const char* description;
    int paperDots;  // printable width
    int dpi;
    int fontAWidth, fontAHeight;
    int fontBWidth, fontBHeight;
    double cutterGapMm;  // from the print head up to the cutter

    int DotsFromMm(double mm) const { return static_cast<int>(mm * dpi / 25.4 + 0.5); }
};

// "default": 576 dots, font A 12 x 24, font B 8 x 16, the cutter at the head.
const PrinterModel& DefaultPrinterModel();
std::optional<PrinterModel> FindPrinterModel(const std::string& name);
// "default, 80mm, 58mm", for usage texts.
std::string PrinterModelNames();

}  // namespace posbench::vprinter
