#include "platform/ui/icon.h"

#include "platform/ui/backend.h"

// An icon handle is the address of its resource; resources are never freed.
HICON LoadIconA(HINSTANCE, UINT id) {
    const posbench::ui::IconResource* icon = posbench::ui::FindIcon(id);
    return reinterpret_cast<HICON>(const_cast<posbench::ui::IconResource*>(icon));
}

HINSTANCE AfxGetInstanceHandle() {
    return nullptr;
}

int GetSystemMetrics(int index) {
    if (posbench::ui::Backend* backend = posbench::ui::CurrentBackend())
        return backend->SystemMetric(index);
    return posbench::ui::StandardSystemMetric(index);
}

namespace posbench::ui {
const IconResource* IconOf(HICON icon) {
    return reinterpret_cast<const IconResource*>(icon);
}
UINT IconId(HICON icon) {
    return icon == nullptr ? 0 : IconOf(icon)->id;
}
int StandardSystemMetric(int index) {
    switch (index) {
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        default:
            return 0;
    }
}
}  // namespace posbench::ui
