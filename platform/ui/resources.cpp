#include "platform/ui/resources.h"

#include <cctype>
#include <utility>

namespace posbench::ui {
namespace {

// Every set ever registered stays, so handles loaded from an earlier one stay valid.
std::vector<std::unique_ptr<ResourceSet>>& AllSets() {
    static std::vector<std::unique_ptr<ResourceSet>> sets;
    return sets;
}

ControlTemplate Make(ControlKind kind, std::string text, int id, int x, int y, int cx, int cy,
                     unsigned styles) {
    ControlTemplate c;
    c.kind = kind;
    c.id = id;
    c.text = std::move(text);
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    c.styles = styles;
    return c;
}

}  // namespace

ControlTemplate PushButton(std::string text, int id, int x, int y, int cx, int cy,
                           unsigned styles) {
    return Make(ControlKind::PushButton, std::move(text), id, x, y, cx, cy, styles);
}
ControlTemplate DefPushButton(std::string text, int id, int x, int y, int cx, int cy,
                              unsigned styles) {
    return Make(ControlKind::PushButton, std::move(text), id, x, y, cx, cy,
                styles | style::DefaultButton);
}
ControlTemplate GroupBox(std::string text, int id, int x, int y, int cx, int cy, unsigned styles) {
    return Make(ControlKind::GroupBox, std::move(text), id, x, y, cx, cy, styles);
}
ControlTemplate LText(std::string text, int id, int x, int y, int cx, int cy, unsigned styles) {
    return Make(ControlKind::Static, std::move(text), id, x, y, cx, cy, styles);
}
ControlTemplate CText(std::string text, int id, int x, int y, int cx, int cy, unsigned styles) {
    return Make(ControlKind::Static, std::move(text), id, x, y, cx, cy, styles | style::Centered);
}
ControlTemplate EditText(int id, int x, int y, int cx, int cy, unsigned styles) {
    return Make(ControlKind::Edit, "", id, x, y, cx, cy, styles);
}
ControlTemplate ComboBox(int id, int x, int y, int cx, int cy, unsigned styles) {
    return Make(ControlKind::ComboBox, "", id, x, y, cx, cy, styles);
}
ControlTemplate IconControl(UINT iconId, int id, int x, int y, int cx, int cy) {
    ControlTemplate c = Make(ControlKind::Icon, "", id, x, y, cx, cy, 0);
    c.iconId = iconId;
    return c;
}

std::string ProgramCommandName(const ResourceSet& resources) {
    std::string name = resources.programName;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void RegisterResources(const ResourceSet& resources) {
    AllSets().push_back(std::make_unique<ResourceSet>(resources));
}

const ResourceSet* Resources() {
    return AllSets().empty() ? nullptr : AllSets().back().get();
}

const DialogTemplate* FindDialogTemplate(UINT id) {
    const ResourceSet* set = Resources();
    if (set == nullptr) return nullptr;
    for (const DialogTemplate& d : set->dialogs)
        if (d.id == id) return &d;
    return nullptr;
}

std::optional<std::string> FindString(UINT id) {
    const ResourceSet* set = Resources();
    if (set == nullptr) return std::nullopt;
    auto it = set->strings.find(id);
    if (it == set->strings.end()) return std::nullopt;
    return it->second;
}

const IconResource* FindIcon(UINT id) {
    const ResourceSet* set = Resources();
    if (set == nullptr) return nullptr;
    for (const IconResource& icon : set->icons)
        if (icon.id == id) return &icon;
    return nullptr;
}

}  // namespace posbench::ui

BOOL AfxLoadString(UINT id, std::string& text) {
    std::optional<std::string> found = posbench::ui::FindString(id);
    text = found.value_or(std::string());
    return found.has_value() ? TRUE : FALSE;
}
