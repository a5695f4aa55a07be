#pragma once
// Resource numbers both programs use.
#include "platform/ui/ui_types.h"

constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDS_ABOUTBOX = 101;
constexpr UINT IDD_MAIN_DIALOG = 102;
// IDR_MAINFRAME (128), the program icon, comes with the framework.
// The About entry of the system menu.
constexpr UINT IDM_ABOUTBOX = 0x0010;
