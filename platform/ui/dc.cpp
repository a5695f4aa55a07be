#include "platform/ui/dc.h"

COLORREF CDC::SetBkColor(COLORREF colour) {
    COLORREF previous = m_bkColour;
    m_bkColour = colour;
    return previous;
}

COLORREF CDC::SetTextColor(COLORREF colour) {
    COLORREF previous = m_textColour;
    m_textColour = colour;
    return previous;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    if (icon == nullptr) return FALSE;
    m_ops.push_back({posbench::ui::PaintOp::Kind::DrawIcon, x, y, icon});
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    return dc == nullptr ? FALSE : CDC::FromHandle(dc)->DrawIcon(x, y, icon);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_window(wnd != nullptr ? wnd->m_hWnd : nullptr) {}

CPaintDC::~CPaintDC() {
    if (m_window != nullptr) m_window->paintLog = m_ops;
}
