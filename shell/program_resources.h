#pragma once
// The resources each program shares with the other in form: the About box (template
// 100), the About entry's text (string 101), the program icon (icon 128) and the
// version record. A program's resources start from these and add its main dialog.
#include "platform/ui/resources.h"

namespace posbench::shell {

// The second text line of both About boxes.
inline constexpr const char* kAboutSecondLine = "Copyright (C) 2026 posbench";

posbench::ui::DialogTemplate ValmoraAboutTemplate();
posbench::ui::DialogTemplate CorvaneAboutTemplate();

posbench::ui::ResourceSet ValmoraCommonResources();
posbench::ui::ResourceSet CorvaneCommonResources();

}  // namespace posbench::shell
