/*
 * Stands in for a display by keeping sizes and the minimised flag in the window structures and
 * handing modal loops, repaints and faults to hooks. The modal hook is expected to end the dialog
 * before it returns; otherwise the backend cancels it. With no hook set, a repaint is dropped and
 * a fault goes to stderr.
 */
#include "platform/ui/headless/headless_backend.h"

#include <cstdio>

#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"

namespace posbench::ui::headless {

void HeadlessBackend::CreateView(HWND dialog) {
    // A 100 by 40 unit dialog becomes 150 by 65 pixels.
    const BaseUnits base;
    dialog->clientWidth = UnitsToPixelsX(dialog->cx, base);
    dialog->clientHeight = UnitsToPixelsY(dialog->cy, base);
    for (auto& child : dialog->children) {
        child->clientWidth = UnitsToPixelsX(child->cx, base);
        child->clientHeight = UnitsToPixelsY(child->cy, base);
    }
}

void HeadlessBackend::RunModalLoop(HWND dialog) {
    if (onModal)
        onModal(dialog);
    else
        Fault("modal dialog " + std::to_string(dialog->templateId) + " run with nobody to end it");
    if (!dialog->ended) {
        if (onModal) Fault("modal dialog " + std::to_string(dialog->templateId) + " was not ended");
        dialog->dialog->EndDialog(IDCANCEL);
    }
}

void HeadlessBackend::UpdateNow(HWND window) {
    if (onUpdate) onUpdate(window);
}

void HeadlessBackend::SystemCommand(HWND dialog, UINT command) {
    systemCommands.push_back(command);
    if (command == SC_MINIMIZE) dialog->iconic = true;
    if (command == SC_RESTORE) dialog->iconic = false;
}

int HeadlessBackend::SystemMetric(int index) {
    return StandardSystemMetric(index);
}

void HeadlessBackend::Fault(const std::string& what) {
    if (onFault)
        onFault(what);
    else
        std::fprintf(stderr, "dialog framework: %s\n", what.c_str());
}

}  // namespace posbench::ui::headless
