// Resource ids of the window-layer tests.
#pragma once

// Numeric ids shared by resources and tests: dialogs and the menu from 100, controls from 1001,
// commands from 40001.
#define IDD_TEST_DIALOG 100
#define IDD_TEST_FORM 101
#define IDR_TEST_MENU 102

#define IDC_NAME 1001
#define IDC_COUNT 1002
#define IDC_CHECK 1003
#define IDC_RADIO1 1004
#define IDC_RADIO2 1005
#define IDC_RADIO3 1006
#define IDC_COMBO 1007
#define IDC_LIST 1008
#define IDC_SLIDER 1009

#define ID_TEST_HANDLED 40001
#define ID_TEST_UNHANDLED 40002
#define ID_TEST_CHECKED 40003
