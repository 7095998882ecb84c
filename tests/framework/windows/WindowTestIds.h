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
