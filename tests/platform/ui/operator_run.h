#pragma once
// For real-window tests in this folder: the FLTK backend installed for a test's length,
// and a dialog run modally while an operator thread drives it through the display.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "platform/ui/fltk/fltk_backend.h"
#include "platform/ui/framework.h"

namespace posbench::ui::testing {

class RealBackend {
  public:
    RealBackend() : m_backend(fltk::CreateFltkBackend()) {
        if (m_backend) m_installed.emplace(*m_backend);
    }
    bool Ready() const { return m_backend != nullptr; }

  private:
    std::unique_ptr<Backend> m_backend;
    std::optional<ScopedBackend> m_installed;
};

// Ends a dialog whose operator failed: closes a pop-up menu left open (FLTK's menu loop
// shows its window again when hidden, so it gets Escape), hides every window, ends the
// dialog, and tries again each second until the dialog has returned.
inline void EndRunawayDialog(void* data) {
    if (Fl::grab() != nullptr) {
        Fl::e_keysym = FL_Escape;
        Fl::handle(FL_KEYBOARD, Fl::grab());
    }
    for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::first_window()) w->hide();
    static_cast<CDialog*>(data)->EndDialog(-2);
    Fl::repeat_timeout(1.0, EndRunawayDialog, data);
}

// Runs the dialog modally while `operatorSteps` drives it from another thread; however
// the operator fails (a menu its keys came too early for included), the dialog ends with
// -2 within about 60 seconds.
inline INT_PTR RunWithOperator(CDialog& dlg, const std::function<void()>& operatorSteps) {
    std::thread operatorThread(operatorSteps);
    Fl::add_timeout(60.0, EndRunawayDialog, &dlg);
    INT_PTR result = dlg.DoModal();
    Fl::remove_timeout(EndRunawayDialog, &dlg);
    operatorThread.join();
    return result;
}

}  // namespace posbench::ui::testing
