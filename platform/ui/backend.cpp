#include "platform/ui/backend.h"

#include <cstdio>

#include "platform/ui/brush.h"
#include "platform/ui/wnd.h"

namespace posbench::ui {
namespace {
Backend* g_backend = nullptr;
}

std::vector<HWND>& OpenDialogList() {
    static std::vector<HWND> dialogs;
    return dialogs;
}

COLORREF Backend::SystemColour(int index) {
    return StandardSystemColour(index);
}

ScopedBackend::ScopedBackend(Backend& backend) : m_previous(g_backend) {
    g_backend = &backend;
}

ScopedBackend::~ScopedBackend() {
    g_backend = m_previous;
}

Backend* CurrentBackend() {
    return g_backend;
}

LRESULT SendWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == nullptr) return 0;
    return CWnd::FromHandle(window)->SendMessage(message, wParam, lParam);
}

void NotifyParent(HWND control, UINT code) {
    if (control == nullptr || control->parent == nullptr) return;
    SendWindowMessage(control->parent, WM_COMMAND,
                      MAKEWPARAM(static_cast<WORD>(control->id), static_cast<WORD>(code)),
                      reinterpret_cast<LPARAM>(control));
}

int SendEnterCommand(HWND dialog) {
    if (dialog == nullptr) return 0;
    HWND target = nullptr;
    HWND focus = dialog->focus;
    if (focus != nullptr && focus->kind == ControlKind::PushButton) {
        target = focus;
    } else if (focus != nullptr && focus->kind == ControlKind::Edit &&
               (focus->styles & style::MultiLine) && (focus->styles & style::WantReturn)) {
        return 0;  // the edit box keeps the Enter key
    } else {
        for (auto& child : dialog->children)
            if (child->kind == ControlKind::PushButton && (child->styles & style::DefaultButton))
                target = child.get();
    }
    int id = target != nullptr ? target->id : IDOK;
    if (target != nullptr && !target->enabled) return 0;  // a disabled default does nothing
    SendWindowMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                      reinterpret_cast<LPARAM>(target));
    return id;
}

void SendCancelCommand(HWND dialog) {
    SendWindowMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                      reinterpret_cast<LPARAM>(dialog ? dialog->Child(IDCANCEL) : nullptr));
}

void ReportFault(const std::string& what) {
    if (g_backend != nullptr)
        g_backend->Fault(what);
    else
        std::fprintf(stderr, "dialog framework: %s\n", what.c_str());
}

const std::vector<HWND>& OpenDialogs() {
    return OpenDialogList();
}

int UnitsToPixelsX(int units, BaseUnits base) {
    return (units * base.x + 2) / 4;
}
int UnitsToPixelsY(int units, BaseUnits base) {
    return (units * base.y + 4) / 8;
}

}  // namespace posbench::ui
