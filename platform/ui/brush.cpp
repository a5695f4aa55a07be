#include "platform/ui/brush.h"

#include <map>
#include <set>

#include "platform/ui/backend.h"

struct HBRUSH__ {
    COLORREF colour;
    int systemIndex = -1;  // a system colour's brush: its colour is asked each time
};

namespace {
std::set<HBRUSH>& LiveBrushes() {
    static std::set<HBRUSH> brushes;
    return brushes;
}
std::map<int, HBRUSH__>& SystemBrushes() {
    static std::map<int, HBRUSH__> brushes;
    return brushes;
}
}  // namespace

COLORREF GetSysColor(int index) {
    if (posbench::ui::Backend* backend = posbench::ui::CurrentBackend())
        return backend->SystemColour(index);
    return posbench::ui::StandardSystemColour(index);
}

HBRUSH GetSysColorBrush(int index) {
    auto [at, added] = SystemBrushes().try_emplace(index, HBRUSH__{0, index});
    return &at->second;
}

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
    const int system = SystemColourIndex(brush);
    if (system < 0 && LiveBrushes().count(brush) == 0) return FALSE;
    if (colour != nullptr) *colour = system >= 0 ? GetSysColor(system) : brush->colour;
    return TRUE;
}

int SystemColourIndex(HBRUSH brush) {
    if (brush == nullptr) return -1;
    auto found = SystemBrushes().find(brush->systemIndex);
    return found != SystemBrushes().end() && &found->second == brush ? brush->systemIndex : -1;
}

COLORREF StandardSystemColour(int index) {
    switch (index) {
        case COLOR_WINDOW:
            return kWindowColour;
        case COLOR_BTNFACE:
            return kFaceColour;
        default:
            return kWindowTextColour;
    }
}

}  // namespace posbench::ui
