#pragma once
// The pictures of icon 128 of both programs, 32 x 32 and 16 x 16, 16 colours, as XPM.
namespace posbench::assets {
extern const char* const* const kValmoraIcon32;  // a scale
extern const char* const* const kValmoraIcon16;
extern const char* const* const kCorvaneIcon32;  // a receipt printer
extern const char* const* const kCorvaneIcon16;
}  // namespace posbench::assets
