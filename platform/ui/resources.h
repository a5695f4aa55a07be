#pragma once
// A program's resources as data: dialog templates, strings, icons and the version
// record. Each program builds one ResourceSet and registers it at start; the framework
// builds every dialog from the registered templates.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/flat_map.h"
#include "platform/ui/ui_types.h"

namespace posbench::ui {

enum class ControlKind {
    PushButton,  // BS_DEFPUSHBUTTON is the DefaultButton style
    GroupBox,
    Static,  // a text label
    Icon,    // a static picture of an icon resource
    Edit,
    ComboBox,
};

// Control styles. Only what the tools' templates use.
namespace style {
constexpr unsigned TabStop = 1u << 0;
constexpr unsigned Group = 1u << 1;  // starts a group (arrow keys stay inside)
constexpr unsigned Hidden = 1u << 2;
constexpr unsigned Disabled = 1u << 3;
constexpr unsigned DefaultButton = 1u << 4;
constexpr unsigned MultiLine = 1u << 5;
constexpr unsigned AutoHScroll = 1u << 6;  // the text scrolls sideways as it is typed
constexpr unsigned VScroll = 1u << 7;      // a vertical scroll bar
constexpr unsigned Border = 1u << 8;
constexpr unsigned Centered = 1u << 9;      // text (or a group box caption) centred
constexpr unsigned Sorted = 1u << 10;       // a combo box keeps its items in text order
constexpr unsigned DropDown = 1u << 11;     // a combo box with an edit field and a list
constexpr unsigned DialogFrame = 1u << 12;  // group box drawn with a dialog-frame edge
constexpr unsigned ReadOnly = 1u << 13;
constexpr unsigned WantReturn = 1u << 14;  // a multi-line edit keeps Enter for itself
}  // namespace style

// Dialog styles.
namespace dialog_style {
constexpr unsigned Caption = 1u << 0;
constexpr unsigned SystemMenu = 1u << 1;
constexpr unsigned ModalFrame = 1u << 2;
constexpr unsigned MinimizeBox = 1u << 3;
constexpr unsigned AppWindow = 1u << 4;  // a button in the task bar
constexpr unsigned Visible = 1u << 5;
}  // namespace dialog_style

struct ControlTemplate {
    ControlKind kind = ControlKind::Static;
    int id = IDC_STATIC;
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    unsigned styles = 0;
    UINT iconId = 0;  // ControlKind::Icon only
};

struct DialogTemplate {
    UINT id = 0;
    std::string caption;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    unsigned styles = dialog_style::Caption | dialog_style::SystemMenu | dialog_style::ModalFrame;
    std::string fontName = "MS Sans Serif";
    int fontPoints = 8;
    std::vector<ControlTemplate> controls;  // template order, which is the tab order
};

// One picture of an icon, as XPM text lines.
struct IconImage {
    int size = 32;
    const char* const* xpm = nullptr;
};

struct IconResource {
    UINT id = 0;
    std::vector<IconImage> images;
};

struct VersionRecord {
    std::string fileVersion;
    std::string productVersion;
    std::string fileDescription;
    std::string internalName;
    std::string originalFilename;
    std::string productName;
    std::string comments;
    std::string companyName;
    std::string legalCopyright;
};

struct ResourceSet {
    std::string programName;
    std::vector<DialogTemplate> dialogs;
    FlatMap<UINT, std::string> strings;
    std::vector<IconResource> icons;
    VersionRecord version;
};

// Builders that read like a dialog script: Control(text, id, x, y, cx, cy, styles).
ControlTemplate PushButton(std::string text, int id, int x, int y, int cx, int cy,
                           unsigned styles = style::TabStop);
ControlTemplate DefPushButton(std::string text, int id, int x, int y, int cx, int cy,
                              unsigned styles = style::TabStop);
ControlTemplate GroupBox(std::string text, int id, int x, int y, int cx, int cy,
                         unsigned styles = 0);
ControlTemplate LText(std::string text, int id, int x, int y, int cx, int cy, unsigned styles = 0);
ControlTemplate CText(std::string text, int id, int x, int y, int cx, int cy, unsigned styles = 0);
ControlTemplate EditText(int id, int x, int y, int cx, int cy, unsigned styles);
ControlTemplate ComboBox(int id, int x, int y, int cx, int cy, unsigned styles);
ControlTemplate IconControl(UINT iconId, int id, int x, int y, int cx, int cy);

// The program's name as a command and a window class: "valmora" for Valmora.
std::string ProgramCommandName(const ResourceSet& resources);

// Replaces the program's resources. Handles loaded from earlier sets stay valid.
void RegisterResources(const ResourceSet& resources);
// The registered set, or null before RegisterResources.
const ResourceSet* Resources();
const DialogTemplate* FindDialogTemplate(UINT id);
std::optional<std::string> FindString(UINT id);
const IconResource* FindIcon(UINT id);

}  // namespace posbench::ui

// The string resource, or FALSE and an empty text when there is none.
BOOL AfxLoadString(UINT id, std::string& text);
