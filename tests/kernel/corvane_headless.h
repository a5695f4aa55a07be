#pragma once
// Corvane's dialog, headless, on the one printer link, every box accepted and recorded.
// (Its control ids and Valmora's share names: one of the two per source.)
#include <memory>
#include <vector>

#include "platform/ui/headless/test_driver.h"
#include "printer/corvane_resource_ids.h"
#include "printer/corvane_resources.h"
#include "printer/printer_dlg.h"
#include "printer/printer_link.h"
#include "printer/the_printer_link.h"

namespace posbench::kernel {

// Corvane's dialog, headless, on the one printer link.
class Corvane {
  public:
    Corvane() {
        posbench::ui::RegisterResources(posbench::printer::CorvaneResources());
        ui.AcceptAllMessageBoxes();
        dlg = std::make_unique<CPrinterDlg>();
        ui.Open(*dlg);
    }
    ~Corvane() {
        ui.Close();
        dlg.reset();
        posbench::printer::ThePrinterLink().ClosePort();
        posbench::printer::ThePrinterLink().m_bPortSelected = 0;
    }
    // The boxes raised by clicking id.
    std::vector<posbench::ui::testing::MessageBoxRecord> Click(int id) {
        const std::size_t before = ui.MessageBoxes().size();
        ui.Click(id);
        return {ui.MessageBoxes().begin() + static_cast<long>(before), ui.MessageBoxes().end()};
    }

    posbench::ui::testing::HeadlessDriver ui;
    std::unique_ptr<CPrinterDlg> dlg;
};

}  // namespace posbench::kernel
