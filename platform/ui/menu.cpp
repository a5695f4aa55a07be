#include "platform/ui/menu.h"

#include "platform/ui/backend.h"

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const char* text) {
    if (m_hMenu == nullptr) return FALSE;
    posbench::ui::MenuItem item;
    item.flags = flags;
    item.id = (flags & MF_SEPARATOR) ? 0 : id;
    item.text = (flags & MF_SEPARATOR) || text == nullptr ? "" : text;
    m_hMenu->items.push_back(item);
    if (posbench::ui::Backend* backend = posbench::ui::CurrentBackend())
        if (m_hMenu->owner != nullptr) backend->Changed(m_hMenu->owner, posbench::ui::Change::Menu);
    return TRUE;
}

UINT CMenu::GetMenuItemCount() const {
    return m_hMenu == nullptr ? 0 : static_cast<UINT>(m_hMenu->items.size());
}
