#include "platform/ui/dialog.h"

#include <algorithm>

#include "platform/ui/backend.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/menu.h"

namespace posbench::ui {
std::vector<HWND>& OpenDialogList();
}

namespace {

using posbench::ui::ControlKind;
namespace style = posbench::ui::style;
namespace dialog_style = posbench::ui::dialog_style;

void AddMenuItem(HMENU menu, UINT flags, UINT id, const char* text) {
    menu->items.push_back({flags, id, text});
}

// The system menu a dialog window starts with.
std::unique_ptr<HMENU__> MakeSystemMenu(HWND dialog) {
    auto menu = std::make_unique<HMENU__>();
    menu->owner = dialog;
    if (dialog->styles & dialog_style::MinimizeBox) {
        AddMenuItem(menu.get(), MF_STRING | MF_GRAYED, SC_RESTORE, "&Restore");
        AddMenuItem(menu.get(), MF_STRING, SC_MOVE, "&Move");
        AddMenuItem(menu.get(), MF_STRING, SC_MINIMIZE, "Mi&nimize");
        AddMenuItem(menu.get(), MF_SEPARATOR, 0, "");
    } else {
        AddMenuItem(menu.get(), MF_STRING, SC_MOVE, "&Move");
    }
    AddMenuItem(menu.get(), MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    return menu;
}

bool CanTakeFocus(const HWND__& control) {
    return (control.styles & style::TabStop) && control.enabled && control.visible;
}

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    DestroyWindow();
}

BOOL CDialog::CreateFromTemplate() {
    if (m_window != nullptr) return FALSE;
    const posbench::ui::DialogTemplate* t = posbench::ui::FindDialogTemplate(m_templateId);
    posbench::ui::Backend* backend = posbench::ui::CurrentBackend();
    if (t == nullptr || backend == nullptr) return FALSE;

    auto window = std::make_unique<HWND__>();
    window->isDialog = true;
    window->templateId = t->id;
    window->dialog = this;
    window->text = t->caption;
    window->styles = t->styles;
    window->x = t->x;
    window->y = t->y;
    window->cx = t->cx;
    window->cy = t->cy;
    if (t->styles & dialog_style::SystemMenu) window->systemMenu = MakeSystemMenu(window.get());
    for (const posbench::ui::ControlTemplate& c : t->controls) {
        auto child = std::make_unique<HWND__>();
        child->parent = window.get();
        child->kind = c.kind;
        child->id = c.id;
        child->text = c.text;
        child->styles = c.styles;
        child->x = c.x;
        child->y = c.y;
        child->cx = c.cx;
        child->cy = c.cy;
        child->iconId = c.iconId;
        child->enabled = (c.styles & style::Disabled) == 0;
        child->visible = (c.styles & style::Hidden) == 0;
        window->children.push_back(std::move(child));
    }
    if (m_pParentWnd != nullptr && m_pParentWnd->m_hWnd != nullptr)
        window->owner = m_pParentWnd->m_hWnd->TopLevel();
    else if (!posbench::ui::OpenDialogs().empty())
        window->owner = posbench::ui::OpenDialogs().back();

    m_window = std::move(window);
    m_hWnd = m_window.get();
    m_hWnd->wrapper = this;
    posbench::ui::OpenDialogList().push_back(m_hWnd);

    backend->CreateView(m_hWnd);
    BOOL defaultFocus = OnInitDialog();
    if (m_hWnd == nullptr) return FALSE;  // destroyed while initialising
    if (defaultFocus && m_hWnd->focus == nullptr) {
        for (auto& child : m_hWnd->children) {
            if (CanTakeFocus(*child)) {
                m_hWnd->focus = child.get();
                break;
            }
        }
    }
    backend->ShowView(m_hWnd);
    return TRUE;
}

void CDialog::DestroyWindow() {
    if (m_window == nullptr) return;
    if (posbench::ui::Backend* backend = posbench::ui::CurrentBackend())
        backend->DestroyView(m_hWnd);
    auto& open = posbench::ui::OpenDialogList();
    open.erase(std::remove(open.begin(), open.end(), m_hWnd), open.end());
    m_window.reset();  // unbinds this object and every bound control
    m_hWnd = nullptr;
}

INT_PTR CDialog::DoModal() {
    if (!CreateFromTemplate()) return -1;
    HWND owner = m_hWnd->owner;
    bool ownerWasEnabled = owner != nullptr && owner->enabled;
    if (ownerWasEnabled) CWnd::FromHandle(owner)->EnableWindow(FALSE);
    if (!m_hWnd->ended) posbench::ui::CurrentBackend()->RunModalLoop(m_hWnd);
    INT_PTR result = m_hWnd->result;
    // The owner may have gone meanwhile only if it was destroyed from a handler of this
    // dialog; it is still in the list of open dialogs otherwise.
    auto& open = posbench::ui::OpenDialogs();
    if (ownerWasEnabled && std::find(open.begin(), open.end(), owner) != open.end())
        CWnd::FromHandle(owner)->EnableWindow(TRUE);
    DestroyWindow();
    return result;
}

void CDialog::EndDialog(int result) {
    if (m_hWnd == nullptr) return;
    m_hWnd->ended = true;
    m_hWnd->result = result;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    if (m_hWnd == nullptr) return FALSE;
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()
