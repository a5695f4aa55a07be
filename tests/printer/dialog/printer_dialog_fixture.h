#pragma once
// A printer dialog on the headless driver, with a recording printer device and a
// private device namespace whose COM ports are pseudo-terminals. The one printer link
// is returned to its start state around every test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/line/pty_device.h"
#include "platform/comm/device_namespace.h"
#include "platform/ui/headless/test_driver.h"
#include "printer/corvane_resource_ids.h"
#include "printer/corvane_resources.h"
#include "printer/printer_dlg.h"
#include "printer/printer_link.h"
#include "printer/the_printer_link.h"
#include "tests/printer/recording_device.h"
#include "tests/support/private_namespace.h"

namespace corvane_testing {

using posbench::printer::CorvaneResources;
using posbench::printer::ThePrinterLink;

using posbench::printer::testing::Bytes;
using posbench::ui::testing::HeadlessDriver;

// The recording device, with a hook that runs before each write.
class ObservedDevice : public posbench::printer::testing::RecordingDevice {
  public:
    std::function<void()> beforeWrite;
    BOOL WriteFile(HANDLE handle, const void* data, DWORD count, DWORD* written,
                   void* overlapped) override {
        if (beforeWrite) beforeWrite();
        return RecordingDevice::WriteFile(handle, data, count, written, overlapped);
    }
};

inline void ResetPrinterLink() {
    CPrinterLink& link = ThePrinterLink();
    const CPrinterLink fresh;
    link.m_byBarcodeSystem = fresh.m_byBarcodeSystem;
    link.m_bPortSelected = fresh.m_bPortSelected;
    link.m_dwBytesWritten = fresh.m_dwBytesWritten;
    link.m_nLineWidth = fresh.m_nLineWidth;
    link.m_bOpen = fresh.m_bOpen;
    link.m_hPort = fresh.m_hPort;
    link.m_byPrintMode = fresh.m_byPrintMode;
}

// The 17 buttons that are switched together with the port.
inline const std::vector<int> kFunctionButtons = {
    IDC_PRINT_BARBER_POLE, IDC_PRINT_SAMPLE,    IDC_LINE_FEED,
    IDC_GET_READ,          IDC_DOUBLE_WIDE_ON,  IDC_DOUBLE_WIDE_OFF,
    IDC_DOUBLE_HIGH_ON,    IDC_DOUBLE_HIGH_OFF, IDC_FONT_8X16,
    IDC_FONT_12X24,        IDC_DOUBLE_STRIKE,   IDC_EMPHASIZE,
    IDC_INIT_PRINTER,      IDC_PRINT_BARCODE,   IDC_UPDATE_STATUS,
    IDC_DRAWER1,           IDC_DRAWER2};
inline const std::vector<int> kComButtons = {IDC_COM1, IDC_COM2, IDC_COM3,
                                             IDC_COM4, IDC_COM5, IDC_COM6};

inline const Bytes kInitializePrinter = {0x1B, 0x40};

// Registered before the dialog object is built: its constructor loads icon 128.
struct CorvaneResourcesRegistered {
    CorvaneResourcesRegistered() { posbench::ui::RegisterResources(CorvaneResources()); }
};

class PrinterDialogTest : public ::testing::Test {
  protected:
    PrinterDialogTest() { ResetPrinterLink(); }
    ~PrinterDialogTest() override {
        ui.Close();
        m_installedDevice.reset();
        ResetPrinterLink();
    }

    // Makes the named port present: a pseudo-terminal registered under that name.
    void AddPort(const std::string& name) {
        auto pty = std::make_unique<posbench::line::PtyDevice>();
        std::string error;
        ASSERT_TRUE(pty->Open(&error)) << error;
        ASSERT_TRUE(posbench::comm::RegisterDevice(name, pty->DevicePath(), &error)) << error;
        m_ports.push_back(std::move(pty));
    }

    // Opens the dialog on COM3 with its button and forgets the record so far.
    void OpenDialogOnCom3() {
        AddPort("COM3");
        ui.Open(dlg);
        ui.ExpectMessageBox("SERIAL COMM DATA");
        ui.Click(IDC_COM3);
        ASSERT_TRUE(ThePrinterLink().IsOpen());
        ui.ClearRecord();
        device.writes.clear();
    }

    // The bytes of every write attempted, one entry each.
    std::vector<Bytes> Writes() const {
        std::vector<Bytes> all;
        for (const auto& w : device.writes) all.push_back(w.bytes);
        return all;
    }

    std::vector<int> EnabledOf(const std::vector<int>& ids) const {
        std::vector<int> on;
        for (int id : ids)
            if (ui.Enabled(id)) on.push_back(id);
        return on;
    }

    CorvaneResourcesRegistered resources;
    posbench::testing::PrivateNamespace ns;
    ObservedDevice device;
    HeadlessDriver ui;
    CPrinterDlg dlg;

  private:
    std::optional<posbench::printer::ScopedPrinterDeviceCalls> m_installedDevice{device};
    std::vector<std::unique_ptr<posbench::line::PtyDevice>> m_ports;
};

}  // namespace corvane_testing
