#include "platform/ui/cmd_target.h"

#include "platform/ui/backend.h"

namespace posbench::ui {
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
