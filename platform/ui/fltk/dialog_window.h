#pragma once
// The FLTK window of one dialog: its controls at their template positions, its paint
// handler, the keys of a dialog (Enter, Esc, Alt+Space, Alt+F4), the close box and
// the system menu on a right click on its background.
#include <FL/Fl_Double_Window.H>

#include "platform/ui/window_node.h"

namespace posbench::ui::fltk {

class DialogWindow : public Fl_Double_Window {
  public:
    DialogWindow(HWND dialog, int w, int h);

    int handle(int event) override;
    void draw() override;
    // The window's own painting, for the default processing of WM_PAINT.
    void DrawDefault();
    bool Drawing() const { return m_drawing; }
    HWND Dialog() const { return m_dialog; }

    // Opens the system menu at a point of the window and runs the chosen command.
    void OpenSystemMenu(int x, int y);
    // The keys every dialog window takes before its controls do. Returns 1 when used.
    int HandleDialogKey();

  private:
    HWND m_dialog;
    bool m_drawing = false;
    bool m_defaultDrawn = false;
};

}  // namespace posbench::ui::fltk
