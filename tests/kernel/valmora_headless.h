#pragma once
// Valmora's dialog, headless, every box accepted and recorded. (Its control ids and
// Corvane's share names: one of the two per source.)
#include <memory>
#include <string>

#include "platform/ui/headless/test_driver.h"
#include "scale/scale_dlg.h"
#include "scale/scale_instances.h"
#include "scale/scale_link.h"
#include "scale/valmora_resource_ids.h"
#include "scale/valmora_resources.h"

namespace posbench::kernel {

// Valmora's dialog, headless.
class Valmora {
  public:
    Valmora() {
        posbench::ui::RegisterResources(posbench::scale::ValmoraResources());
        ui.AcceptAllMessageBoxes();
        dlg = std::make_unique<CScaleDlg>();
        ui.Open(*dlg);
    }
    ~Valmora() {
        ui.Close();
        dlg.reset();
        posbench::scale::TheScaleLink().Close();
    }
    // Chooses the settings and presses Open Port; the last box it raised, if any.
    const posbench::ui::testing::MessageBoxRecord* Open(int port, const char* dataBits = "8",
                                                        const char* parity = "None") {
        ui.SelectItem(IDC_PORT, std::to_string(port));
        ui.SelectItem(IDC_DATA_BITS, dataBits);
        ui.SelectItem(IDC_PARITY, parity);
        const std::size_t before = ui.MessageBoxes().size();
        ui.Click(IDC_OPEN_PORT);
        return ui.MessageBoxes().size() > before ? &ui.MessageBoxes().back() : nullptr;
    }
    std::string Weigh() {
        ui.Click(IDC_GET_WEIGHT);
        return ui.Text(IDC_REPLY);
    }
    void ClosePort() { ui.Click(IDC_CLOSE_PORT); }

    posbench::ui::testing::HeadlessDriver ui;
    std::unique_ptr<CScaleDlg> dlg;
};

}  // namespace posbench::kernel
