#include "platform/ui/data_exchange.h"

#include <string>

#include "platform/ui/backend.h"
#include "platform/ui/window_node.h"

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (dx == nullptr || dx->m_pDlgWnd == nullptr || dx->m_pDlgWnd->m_hWnd == nullptr) return;
    if (control.m_hWnd != nullptr) return;  // bound already
    HWND dialog = dx->m_pDlgWnd->m_hWnd;
    HWND child = dialog->Child(id);
    if (child == nullptr) {
        posbench::ui::ReportFault("DDX_Control: dialog " + std::to_string(dialog->templateId) +
                                  " has no control " + std::to_string(id));
        return;
    }
    if (child->wrapper != nullptr && child->wrapper != &control) child->wrapper->m_hWnd = nullptr;
    control.m_hWnd = child;
    child->wrapper = &control;
}
