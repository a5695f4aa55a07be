#pragma once
// Modal message boxes. The tools call MessageBoxA (or CWnd::MessageBox); what shows
// the box is the presenter installed by the running backend: real windows, or the
// headless recorder of the tests.
#include <string>

#include "platform/base/win_types.h"

struct HWND__;
using HWND = HWND__*;

constexpr UINT MB_OK = 0x00000000u;
constexpr UINT MB_ICONERROR = 0x00000010u;
constexpr UINT MB_ICONHAND = MB_ICONERROR;
constexpr UINT MB_ICONQUESTION = 0x00000020u;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030u;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = 0x00000040u;
constexpr UINT MB_ICONMASK = 0x000000F0u;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Shows a modal box with an OK button and waits until the operator closes it. A null
// owner gives a box that belongs to no window.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

namespace posbench::ui {

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = MB_OK;
};

// What a backend's presenter keeps: the box is modal (to its owner, or to the whole
// program without one) and Present returns only when the operator closed it; it shows
// the caption, the text with its line breaks, the icon that type & MB_ICONMASK asks for
// (none for 0) and one OK button that Enter and Esc press; it is centred on its owner,
// or on the screen without one; focus goes back where it was when it closes. The result
// is IDOK. Only MB_OK boxes are asked for.
class MessageBoxPresenter {
  public:
    virtual ~MessageBoxPresenter() = default;
    virtual int Present(const MessageBoxRequest& request) = 0;
};

// Installs the presenter that shows every box from now on and returns the one it
// replaces. Without one, a box is written to standard error and answered with OK.
MessageBoxPresenter* SetMessageBoxPresenter(MessageBoxPresenter* presenter);

// Puts a presenter in place while the object lives, as a test does.
class ScopedMessageBoxPresenter {
  public:
    explicit ScopedMessageBoxPresenter(MessageBoxPresenter& presenter)
        : m_previous(SetMessageBoxPresenter(&presenter)) {}
    ~ScopedMessageBoxPresenter() { SetMessageBoxPresenter(m_previous); }
    ScopedMessageBoxPresenter(const ScopedMessageBoxPresenter&) = delete;
    ScopedMessageBoxPresenter& operator=(const ScopedMessageBoxPresenter&) = delete;

  private:
    MessageBoxPresenter* m_previous;
};

}  // namespace posbench::ui
