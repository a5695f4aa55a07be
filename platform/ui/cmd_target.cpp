#include "platform/ui/backend.h"
#include "platform/ui/dc.h"
#include "platform/ui/message_map.h"
#include "platform/ui/wnd.h"

namespace posbench::ui {

const MessageMapEntry* FindMessageEntry(const MessageMap* map, const Message& message) {
    for (; map != nullptr; map = map->base != nullptr ? map->base() : nullptr) {
        for (const MessageMapEntry* e = map->entries; e != nullptr && e->thunk != nullptr; ++e) {
            if (e->firstMessage == WM_COMMAND) {
                if (message.message == WM_COMMAND && e->code == HIWORD(message.wParam) &&
                    e->id == LOWORD(message.wParam))
                    return e;
            } else if (message.message >= e->firstMessage && message.message <= e->lastMessage) {
                return e;
            }
        }
    }
    return nullptr;
}

CWnd* WndFromHandle(HWND window) {
    return window == nullptr ? nullptr : CWnd::FromHandle(window);
}
CDC* DcFromHandle(HDC dc) {
    return CDC::FromHandle(dc);
}

namespace {
int g_waitDepth = 0;
void ShowWait() {
    if (Backend* backend = CurrentBackend()) backend->WaitCursor(g_waitDepth);
}
}  // namespace

}  // namespace posbench::ui

const posbench::ui::MessageMap* CCmdTarget::GetThisMessageMap() {
    static const posbench::ui::MessageMapEntry entries[] = {{0, 0, 0, 0, nullptr}};
    static const posbench::ui::MessageMap map = {nullptr, entries};
    return &map;
}

BOOL CCmdTarget::DispatchToMessageMap(const posbench::ui::Message& message, LRESULT* result) {
    const posbench::ui::MessageMapEntry* entry =
        posbench::ui::FindMessageEntry(GetMessageMap(), message);
    if (entry == nullptr) return FALSE;
    LRESULT r = entry->thunk(this, message);
    if (result != nullptr) *result = r;
    return TRUE;
}

void CCmdTarget::BeginWaitCursor() {
    ++posbench::ui::g_waitDepth;
    posbench::ui::ShowWait();
}

void CCmdTarget::EndWaitCursor() {
    if (posbench::ui::g_waitDepth > 0) --posbench::ui::g_waitDepth;
    posbench::ui::ShowWait();
}

void CCmdTarget::RestoreWaitCursor() {
    posbench::ui::ShowWait();
}
