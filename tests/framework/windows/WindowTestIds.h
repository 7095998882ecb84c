// Resource ids of the window tests.
#pragma once

#define IDD_TEST_SHOWCASE 700
#define IDC_SHOW_TITLE 701
#define IDC_SHOW_TEXT 702
#define IDC_SHOW_START 703
#define IDC_SHOW_CANCEL 704
#define IDD_TEST_XLIST 740
#define IDC_XLIST 741
#define IDS_TEST_OVERWRITE 4242

#define IDD_TEST_PICKER 710
#define IDC_PICKER_PATH 711
#define IDD_TEST_CHOOSERS 790
#define IDC_CHOOSERS_SIZES 791
#define IDC_CHOOSERS_ELSEWHERE 792

// Toolbar and popup menu (ids 880-899).
#define IDR_TEST_BAR 880
#define ID_TEST_BAR_RED 881
#define ID_TEST_BAR_GREEN 882
#define ID_TEST_BAR_BLUE 883
#define ID_TEST_MENU_TICKED 884
#define ID_TEST_MENU_PLAIN 885
// Property grid
#define IDD_TEST_PROPGRID 900
#define IDC_PROPGRID 901
