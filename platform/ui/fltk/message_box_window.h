#pragma once
// Message boxes in real windows: modal, centred on the owner (or the screen), with the
// caption, the text line by line, the icon the style asks for, and an OK button that
// Enter and Esc press; Ctrl+C copies the box. Under a window manager a box is a dialog
// of its owner's window (or of the main dialog's).
#include "platform/ui/message_box.h"

namespace posbench::ui::fltk {

class MessageBoxWindowPresenter : public MessageBoxPresenter {
  public:
    explicit MessageBoxWindowPresenter(int fontSize, double scale)
        : m_fontSize(fontSize), m_scale(scale) {}
    int Present(const MessageBoxRequest& request) override;

  private:
    int m_fontSize;
    double m_scale;
};

}  // namespace posbench::ui::fltk
