#pragma once
// Device contexts: the text colours a colour request sets, and the painting a handler
// does (CPaintDC, DrawIcon).
#include <vector>

#include "platform/ui/brush.h"
#include "platform/ui/window_node.h"
#include "platform/ui/wnd.h"

class CDC {
  public:
    CDC() = default;
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return reinterpret_cast<HDC>(const_cast<CDC*>(this)); }
    static CDC* FromHandle(HDC dc) { return reinterpret_cast<CDC*>(dc); }

    COLORREF SetBkColor(COLORREF colour);  // returns the previous colour
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetBkColor() const { return m_bkColour; }
    COLORREF GetTextColor() const { return m_textColour; }
    BOOL DrawIcon(int x, int y, HICON icon);

    // What was drawn, in order.
    std::vector<posbench::ui::PaintOp> m_ops;

  private:
    COLORREF m_bkColour = posbench::ui::kWindowColour;
    COLORREF m_textColour = 0;
};

// Painting a window in its WM_PAINT handler: what is drawn becomes the window's paint
// record when the object goes.
class CPaintDC : public CDC {
  public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

  private:
    HWND m_window;
};

BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
