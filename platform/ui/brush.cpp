#include "platform/ui/brush.h"

#include <set>

struct HBRUSH__ {
    COLORREF colour;
};

namespace {
std::set<HBRUSH>& LiveBrushes() {
    static std::set<HBRUSH> brushes;
    return brushes;
}
HBRUSH__ g_windowBrush{posbench::ui::kWindowColour};
HBRUSH__ g_faceBrush{posbench::ui::kFaceColour};
}  // namespace

HBRUSH CreateSolidBrush(COLORREF colour) {
    HBRUSH brush = new HBRUSH__{colour & 0x00FFFFFFu};
    LiveBrushes().insert(brush);
    return brush;
}

BOOL DeleteObject(HBRUSH brush) {
    auto it = LiveBrushes().find(brush);
    if (it == LiveBrushes().end()) return FALSE;
    LiveBrushes().erase(it);
    delete brush;
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
    if (m_hObject != nullptr) return FALSE;
    m_hObject = ::CreateSolidBrush(colour);
    return TRUE;
}

BOOL CBrush::DeleteObject() {
    if (m_hObject == nullptr) return FALSE;
    BOOL deleted = ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return deleted;
}

namespace posbench::ui {

BOOL BrushColour(HBRUSH brush, COLORREF* colour) {
    if (brush == &g_windowBrush || brush == &g_faceBrush || LiveBrushes().count(brush) != 0) {
        if (colour != nullptr) *colour = brush->colour;
        return TRUE;
    }
    return FALSE;
}

HBRUSH WindowBrush() {
    return &g_windowBrush;
}
HBRUSH FaceBrush() {
    return &g_faceBrush;
}

}  // namespace posbench::ui
