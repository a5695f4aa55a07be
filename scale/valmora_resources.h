#pragma once
// Valmora's resources: the About box, string 101, icon 128, the version record and the
// main dialog, template 102.
#include "platform/ui/resources.h"

namespace posbench::scale {

ui::DialogTemplate ScaleDialogTemplate();
ui::ResourceSet ValmoraResources();

}  // namespace posbench::scale
