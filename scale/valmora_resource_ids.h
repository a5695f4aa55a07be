/*
 * Gives the dialog template and the code behind it one shared number per control; the values must
 * stay distinct within the dialog.
 */
#pragma once
// Control ids of Valmora's main dialog (template 102).

constexpr int IDC_REPLY = 1000;
constexpr int IDC_GET_WEIGHT = 1005;
constexpr int IDC_STATUS = 1006;
constexpr int IDC_REVISION = 1007;
constexpr int IDC_PORT = 1008;
constexpr int IDC_BAUD = 1011;
constexpr int IDC_DATA_BITS = 1012;
constexpr int IDC_PARITY = 1013;
constexpr int IDC_STOP_BITS = 1014;
constexpr int IDC_OPEN_PORT = 1015;
constexpr int IDC_CLOSE_PORT = 1016;
constexpr int IDC_VERBOSE = 1017;
constexpr int IDC_HEX = 1018;
