#pragma once
// The backend without a display: windows are only their state. Sizes use the fixed
// base units of the dialog font (1.5 px per unit across, 1.625 px down). Modal loops
// and repaints are handed to hooks, which the test driver fills.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/backend.h"

namespace posbench::ui::headless {

class HeadlessBackend : public Backend {
  public:
    // Runs a modal dialog; it must end it (EndDialog). Without a hook a modal dialog is
    // a fault and ends with IDCANCEL.
    std::function<void(HWND dialog)> onModal;
    // UpdateWindow on a window.
    std::function<void(HWND window)> onUpdate;
    std::function<void(const std::string& what)> onFault;

    int defaultPaints = 0;
    int waitCursorDepth = 0;
    std::vector<UINT> systemCommands;  // what reached the system's own processing

    void CreateView(HWND dialog) override;
    void ShowView(HWND) override {}
    void RunModalLoop(HWND dialog) override;
    void DestroyView(HWND) override {}
    void Changed(HWND, Change) override {}
    void UpdateNow(HWND window) override;
    void DefaultPaint(HWND) override { ++defaultPaints; }
    void SystemCommand(HWND dialog, UINT command) override;
    int SystemMetric(int index) override;
    void WaitCursor(int depth) override { waitCursorDepth = depth; }
    void Fault(const std::string& what) override;
};

}  // namespace posbench::ui::headless
