#pragma once
// What a window handle points at: the state of one dialog or control, kept by the
// framework whatever backend shows it. Backends read it to draw and write it back
// through the framework's calls (SetWindowText, notifications, ...). Not for the
// tools' own code, which works through CWnd and its control classes.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/resources.h"
#include "platform/ui/ui_types.h"

class CWnd;
class CDialog;
class CMenu;

namespace posbench::ui {

struct MenuItem {
    UINT flags = 0;  // MF_STRING, MF_SEPARATOR, MF_GRAYED
    UINT_PTR id = 0;
    std::string text;
};

// Drawing a handler did with a paint device context, in order.
struct PaintOp {
    enum class Kind { EraseIconBackground, DrawIcon } kind = Kind::DrawIcon;
    int x = 0;
    int y = 0;
    HICON icon = nullptr;
};

// What changed in a window, for the backend to show.
enum class Change { Text, Enabled, Visible, Items, Selection, Icon, Menu, Focus };

}  // namespace posbench::ui

struct HMENU__ {
    HWND__* owner = nullptr;
    std::vector<posbench::ui::MenuItem> items;
};

struct HWND__ {
    HWND__* parent = nullptr;
    bool isDialog = false;
    posbench::ui::ControlKind kind = posbench::ui::ControlKind::Static;
    int id = 0;
    unsigned styles = 0;               // posbench::ui::style for controls, dialog_style for dialogs
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units, from the template
    UINT iconId = 0;                   // icon controls
    std::string text;                  // caption, label, edit or combo edit text
    bool enabled = true;
    bool visible = true;
    std::vector<std::string> items;  // combo box list
    int curSel = -1;
    std::vector<std::unique_ptr<HWND__>> children;  // template order

    CWnd* wrapper = nullptr;          // the object bound with DDX_Control, if any
    std::unique_ptr<CWnd> temporary;  // the object GetDlgItem hands out otherwise

    // Dialogs only.
    UINT templateId = 0;
    CDialog* dialog = nullptr;
    HWND__* owner = nullptr;  // the window disabled while this one runs modally
    std::unique_ptr<HMENU__> systemMenu;
    std::unique_ptr<CMenu> systemMenuObject;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    bool iconic = false;
    bool ended = false;
    INT_PTR result = 0;
    HWND__* focus = nullptr;
    std::vector<posbench::ui::PaintOp> paintLog;
    int clientWidth = 0;  // pixels; set by the backend
    int clientHeight = 0;

    void* view = nullptr;  // the backend's own data for this window

    HWND__();
    ~HWND__();
    HWND__(const HWND__&) = delete;
    HWND__& operator=(const HWND__&) = delete;

    HWND__* Child(int childId) const;
    HWND__* TopLevel();
};
