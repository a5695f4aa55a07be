#pragma once
// Icon handles loaded from the program's icon resources, and the icon metrics.
#include "platform/ui/resources.h"
#include "platform/ui/ui_types.h"

// The icon resource `id` of the registered resources, or null. The instance is not
// looked at: a program has one set of resources.
HICON LoadIconA(HINSTANCE instance, UINT id);
HINSTANCE AfxGetInstanceHandle();

int GetSystemMetrics(int index);

namespace posbench::ui {
// What an icon handle stands for: the resource it came from.
const IconResource* IconOf(HICON icon);
UINT IconId(HICON icon);
// The icon metrics every backend reports: 32 by 32 icons, 16 by 16 small ones; 0 for
// any other metric.
int StandardSystemMetric(int index);
}  // namespace posbench::ui
