#pragma once
// Solid brushes: the background a colour request hands back. A brush is valid from
// CreateSolidBrush to DeleteObject; CBrush deletes its brush when destroyed.
#include "platform/ui/ui_types.h"

HBRUSH CreateSolidBrush(COLORREF colour);
BOOL DeleteObject(HBRUSH brush);

class CBrush {
  public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    ~CBrush() { DeleteObject(); }
    CBrush(const CBrush&) = delete;
    CBrush& operator=(const CBrush&) = delete;

    BOOL CreateSolidBrush(COLORREF colour);  // FALSE when it already holds one
    BOOL DeleteObject();
    HBRUSH GetSafeHandle() const { return m_hObject; }
    operator HBRUSH() const { return m_hObject; }

  private:
    HBRUSH m_hObject = nullptr;
};

// The system's colours, by the system's numbers: what the system paints with when a
// handler does not choose (the window background of edit boxes, the face of dialogs and
// everything else on them, and the text). They come from the backend: the system's own
// on Windows, the fixed colours below where this framework stands in for the system.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;
COLORREF GetSysColor(int index);
// A brush of that colour, owned by the system: never deleted.
HBRUSH GetSysColorBrush(int index);

namespace posbench::ui {
// The colour of a live brush; FALSE for a deleted or unknown one.
BOOL BrushColour(HBRUSH brush, COLORREF* colour);
// The system colour a GetSysColorBrush brush paints with, or -1 for any other brush.
int SystemColourIndex(HBRUSH brush);
// The colours where no system gives its own (Linux and the tests).
constexpr COLORREF kWindowColour = 0xFFFFFF;
constexpr COLORREF kFaceColour = 0xC0C0C0;
constexpr COLORREF kWindowTextColour = 0x000000;
COLORREF StandardSystemColour(int index);
}  // namespace posbench::ui
