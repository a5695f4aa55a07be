#pragma once
// The user32 and gdi32 calls the Win32 backend makes, with plain types, so that the
// backend's own sources never include windows.h (whose macros and handle types share
// names with the framework's). Message numbers and style bits are the system's values.
#include <cstdint>
#include <string>
#include <vector>

namespace posbench::ui::win32 {

using NativeWindow = void*;

// What the dialog procedure of a window answers.
struct MessageAnswer {
    bool handled = false;
    intptr_t value = 0;
};

// Receives every message of the dialogs the backend creates.
class DialogEvents {
  public:
    virtual ~DialogEvents() = default;
    virtual MessageAnswer OnMessage(NativeWindow window, uint32_t message, uintptr_t wParam,
                                    intptr_t lParam) = 0;
};

// A modeless dialog from dialog resource `id` of the program, hidden until shown; null
// on failure.
NativeWindow CreateDialogFromResource(unsigned id, NativeWindow owner, DialogEvents* events);
void DestroyWindow(NativeWindow window);
// The child windows of a dialog in creation (template) order.
std::vector<NativeWindow> Children(NativeWindow window);
NativeWindow Parent(NativeWindow window);

intptr_t Send(NativeWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void SetText(NativeWindow window, const std::string& text);
std::string Text(NativeWindow window);
void Enable(NativeWindow window, bool enable);
void Show(NativeWindow window, int command);
void SetFocus(NativeWindow window);
NativeWindow Focus();
bool IsIconic(NativeWindow window);

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
Rect ClientRect(NativeWindow window);
Rect WindowRect(NativeWindow window);
Rect WorkArea();
void MoveTo(NativeWindow window, int x, int y);
// Paints the window and its children now.
void RedrawNow(NativeWindow window);
void Invalidate(NativeWindow window);

// Runs one message through the dialog's keys (Tab, Enter, Esc, mnemonics) or to its
// window. False when the thread was asked to quit.
bool PumpMessage(NativeWindow dialog);

int ShowMessageBox(NativeWindow owner, const std::string& text, const std::string& caption,
                   uint32_t type);

void* SystemMenu(NativeWindow window);
void AppendMenuItem(void* menu, uint32_t flags, uintptr_t id, const std::string& text);

// Icon `id` of the program's own resources at the given size (shared, never freed).
void* ProgramIcon(unsigned id, int size);
void SetWindowIcon(NativeWindow window, bool big, void* icon);

// Colour requests: the text colours of the device context and a solid brush (kept for
// the life of the program, one per colour).
void SetTextColours(void* dc, uint32_t background, uint32_t text);
void* SolidBrush(uint32_t colour);
// The system's colour of that number, and its own brush of it.
uint32_t SystemColour(int index);
void* SystemColourBrush(int index);

// The painting of a window whose paint handler drew it itself: the face colour, then
// icons at their pixel positions.
struct IconAt {
    void* icon = nullptr;
    int x = 0, y = 0;
};
void PaintWithIcons(NativeWindow window, uint32_t face, const std::vector<IconAt>& icons);

int SystemMetric(int index);
void ShowWaitCursor(bool wait);
void ReportFault(const std::string& text);

}  // namespace posbench::ui::win32
