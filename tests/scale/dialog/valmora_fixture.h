#pragma once
// Valmora's scale dialog driven without a display, against virtual scales registered
// in a device namespace of the test's own. The scales must be running before the
// dialog opens: it lists the ports once, when it starts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devices/virtual-scale/virtual_scale.h"
#include "platform/ui/headless/test_driver.h"
#include "scale/scale_dlg.h"
#include "scale/scale_instances.h"
#include "scale/scale_link.h"
#include "scale/valmora_resource_ids.h"
#include "scale/valmora_resources.h"
#include "tests/support/private_namespace.h"

using posbench::scale::TheScaleLink;
using posbench::scale::TheSerialPort;
using posbench::scale::ValmoraResources;
using posbench::vscale::ScaleSettings;
using posbench::vscale::VirtualScale;

class ValmoraTest : public ::testing::Test {
  protected:
    void SetUp() override { posbench::ui::RegisterResources(ValmoraResources()); }
    void TearDown() override {
        if (dlg) ui.Close();
        dlg.reset();
        TheScaleLink().Close();  // the link is static: leave it closed for the next test
        scales.clear();
    }

    VirtualScale& StartScale(const std::string& name, ScaleSettings settings = {}) {
        scales.push_back(std::make_unique<VirtualScale>(name, settings, nullptr));
        std::string error;
        EXPECT_TRUE(scales.back()->Start(&error)) << error;
        return *scales.back();
    }

    void OpenDialog() {
        dlg = std::make_unique<CScaleDlg>();
        ui.Open(*dlg);
    }

    // Chooses the port and presses Open Port; the text of the configuration box.
    std::string OpenPort(const std::string& port) {
        ui.SelectItem(IDC_PORT, port);
        const std::size_t before = ui.MessageBoxes().size();
        ui.ExpectMessageBox("SERIAL COMM CONFIGURATION");
        ui.Click(IDC_OPEN_PORT);
        if (ui.MessageBoxes().size() != before + 1) return "";
        return ui.MessageBoxes().back().text;
    }

    posbench::testing::PrivateNamespace devices;
    std::vector<std::unique_ptr<VirtualScale>> scales;
    posbench::ui::testing::HeadlessDriver ui;  // outlives the dialog
    std::unique_ptr<CScaleDlg> dlg;
};

// The virtual scale's usual reply: LF 01.23 LB CR LF 00 CR ETX.
inline constexpr const char* kHexReply = " 0Ah 30h 31h 2Eh 32h 33h 4Ch 42h 0Dh 0Ah 30h 30h 0Dh 03h";
inline constexpr const char* kVerboseReply =
    " < LF > 0 1 . 2 3 L B < CR > < LF > 0 0 < CR > < ETX >";

inline constexpr COLORREF kRed = 0x0000FF;
inline constexpr COLORREF kBlue = 0xFF0000;
inline constexpr COLORREF kWhite = 0xFFFFFF;
inline constexpr COLORREF kGreen = 0x00B400;
