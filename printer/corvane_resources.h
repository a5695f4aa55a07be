#pragma once
// Corvane's resources: the About box, string 101, icon 128 and the version record it
// shares in form with the scale tool, and its main dialog, template 102.
#include "platform/ui/resources.h"

namespace posbench::printer {

ui::DialogTemplate CorvaneMainDialogTemplate();
ui::ResourceSet CorvaneResources();

}  // namespace posbench::printer
