// Resource ids of the window tests.
#pragma once

#define IDD_TEST_SHOWCASE 700
#define IDC_SHOW_TITLE 701
#define IDC_SHOW_TEXT 702
#define IDC_SHOW_START 703
#define IDC_SHOW_CANCEL 704
#define IDS_TEST_OVERWRITE 4242

#define IDD_TEST_CHOOSERS 790
#define IDC_CHOOSERS_SIZES 791
#define IDC_CHOOSERS_ELSEWHERE 792
