/*
 * Compiles the four XPM arrays into one translation unit and exposes them through constant
 * pointers, which get external linkage from the header's extern declarations.
 */
#include "assets/icons/program_icons.h"

#include "assets/icons/corvane_16.xpm"
#include "assets/icons/corvane_32.xpm"
#include "assets/icons/valmora_16.xpm"
#include "assets/icons/valmora_32.xpm"

namespace posbench::assets {
const char* const* const kValmoraIcon32 = valmora_32_xpm;
const char* const* const kValmoraIcon16 = valmora_16_xpm;
const char* const* const kCorvaneIcon32 = corvane_32_xpm;
const char* const* const kCorvaneIcon16 = corvane_16_xpm;
}  // namespace posbench::assets
