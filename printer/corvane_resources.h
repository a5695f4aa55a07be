#pragma once
// Corvane's resources: the About box, string 101, icon 128 and the version record it
// shares in form with the scale tool, and its main dialog, template 102.
#include "platform/ui/resources.h"

posbench::ui::DialogTemplate CorvaneMainDialogTemplate();
posbench::ui::ResourceSet CorvaneResources();
