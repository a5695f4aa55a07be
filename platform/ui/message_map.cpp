#include "platform/ui/message_map.h"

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

}  // namespace posbench::ui
