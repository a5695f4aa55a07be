#pragma once
// The resource script (.rc) of a program, written from its resources: its dialog
// templates (DIALOGEX, by their ids), icon 128 from an icon file beside the script, the
// string table and the version record. The backend creates the dialogs from these
// resources.
#include <map>
#include <string>

#include "platform/ui/resources.h"

namespace posbench::ui::win32 {

// `iconFiles` names the icon file of each icon id, relative to the script.
std::string ResourceScript(const ResourceSet& resources,
                           const std::map<UINT, std::string>& iconFiles);

// "1.0.0.2" as the four numbers of a binary version field, "1,0,0,2"; missing parts are 0.
std::string VersionNumbers(const std::string& dotted);

}  // namespace posbench::ui::win32
