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

namespace posbench::ui {
// The colour of a live brush; FALSE for a deleted or unknown one.
BOOL BrushColour(HBRUSH brush, COLORREF* colour);
// The brushes the system paints with when a handler does not choose: the window
// background (edit boxes) and the dialog face (everything else).
HBRUSH WindowBrush();
HBRUSH FaceBrush();
constexpr COLORREF kWindowColour = 0xFFFFFF;
constexpr COLORREF kFaceColour = 0xC0C0C0;
constexpr COLORREF kWindowTextColour = 0x000000;
}  // namespace posbench::ui
