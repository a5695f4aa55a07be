#include "platform/ui/brush.h"

#include <memory>

#include "platform/base/flat_map.h"
#include "platform/ui/backend.h"

// A system colour's brush holds no colour of its own: the colour is asked each time.
struct HBRUSH__ {
    COLORREF colour;
};

namespace {
// The brushes made and not yet deleted, each owned by its entry.
posbench::FlatMap<HBRUSH, std::unique_ptr<HBRUSH__>>& LiveBrushes() {
    static posbench::FlatMap<HBRUSH, std::unique_ptr<HBRUSH__>> brushes;
    return brushes;
}
// The system's brushes by colour index; each stays where it is made for good.
posbench::FlatMap<int, std::unique_ptr<HBRUSH__>>& SystemBrushes() {
    static posbench::FlatMap<int, std::unique_ptr<HBRUSH__>> brushes;
    return brushes;
}
}  // namespace

COLORREF GetSysColor(int index) {
    if (posbench::ui::Backend* backend = posbench::ui::CurrentBackend())
        return backend->SystemColour(index);
    return posbench::ui::StandardSystemColour(index);
}

HBRUSH GetSysColorBrush(int index) {
    auto [at, added] = SystemBrushes().try_emplace(index);
    if (added) at->second = std::make_unique<HBRUSH__>(HBRUSH__{0});
    return at->second.get();
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto brush = std::make_unique<HBRUSH__>(HBRUSH__{colour & 0x00FFFFFFu});
    HBRUSH handle = brush.get();
    LiveBrushes().try_emplace(handle, std::move(brush));
    return handle;
}

BOOL DeleteObject(HBRUSH brush) {
    return LiveBrushes().erase(brush) == 1 ? TRUE : FALSE;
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
    // Compared by address only: a deleted brush is never read (and no entry is null).
    for (const auto& [index, system] : SystemBrushes())
        if (system.get() == brush) return index;
    return -1;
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
