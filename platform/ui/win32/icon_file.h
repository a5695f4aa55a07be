#pragma once
// An icon resource of ours as the system's icon file (.ico), for the resource compiler:
// each picture as a 16-colour bitmap with its transparency mask. Pure: no windows.h.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/resources.h"

namespace posbench::ui::win32 {

// Nothing, with the reason, when a picture is not an XPM of at most 16 colours ("None"
// is the transparent colour and counts as none of them).
std::optional<std::vector<uint8_t>> IconFileBytes(const IconResource& icon, std::string* error);

}  // namespace posbench::ui::win32
