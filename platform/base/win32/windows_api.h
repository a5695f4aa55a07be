#pragma once
// The Windows API, for the sources of platform/*/win32 that call it and nothing else.
// Those sources include none of our own headers that use the same names (DCB, RGB,
// WM_PAINT, HWND__ ...): each facility passes through a small header of plain types.
// NO_STRICT makes every handle type a plain pointer, so that no handle structure of
// the system shares a name with ours.
#ifndef NO_STRICT
#define NO_STRICT
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
