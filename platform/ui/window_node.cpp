/*
 * Detaches the wrapper, temporary and menu objects when a window node dies, and finds nodes by
 * child id or by climbing parents.
 */
#include "platform/ui/window_node.h"

#include "platform/ui/menu.h"
#include "platform/ui/wnd.h"

HWND__::HWND__() = default;

HWND__::~HWND__() {
    // The objects bound to this window outlive it: they become unbound.
    if (wrapper != nullptr) wrapper->m_hWnd = nullptr;
    if (temporary != nullptr) temporary->m_hWnd = nullptr;
    if (systemMenuObject != nullptr) systemMenuObject->m_hMenu = nullptr;
}

HWND__* HWND__::Child(int childId) const {
    // Searches direct children only; with duplicate ids the first in template order wins.
    for (const auto& child : children)
        if (child->id == childId) return child.get();
    return nullptr;
}

HWND__* HWND__::TopLevel() {
    HWND__* w = this;
    while (w->parent != nullptr) w = w->parent;
    return w;
}
