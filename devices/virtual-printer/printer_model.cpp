#include "devices/virtual-printer/printer_model.h"

namespace posbench::vprinter {
namespace {
// The default keeps the cutter at the head, so a cut takes everything printed so far;
// the two paper classes have it about 15 mm up the paper path, as many such printers do.
constexpr PrinterModel kModels[] = {
    {"default", "80 mm paper, 576 dots, font B 8 x 16 (72 columns), cutter at the head", 576, 203,
     12, 24, 8, 16, 0.0},
    {"80mm", "80 mm paper, 576 dots, font B 9 x 17 (64 columns), cutter 15 mm above the head", 576,
     203, 12, 24, 9, 17, 15.0},
    {"58mm", "58 mm paper, 384 dots, font B 9 x 17 (42 columns), cutter 15 mm above the head", 384,
     203, 12, 24, 9, 17, 15.0},
};
}  // namespace

const PrinterModel& DefaultPrinterModel() {
    return kModels[0];
}

std::optional<PrinterModel> FindPrinterModel(const std::string& name) {
    for (const PrinterModel& model : kModels)
        if (name == model.name) return model;
    return std::nullopt;
}

std::string PrinterModelNames() {
    std::string names;
    for (const PrinterModel& model : kModels)
        names += (names.empty() ? "" : ", ") + std::string(model.name);
    return names;
}

}  // namespace posbench::vprinter
