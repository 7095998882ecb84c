// Control ids of the progress dialog (shared by the dialog template and the code).
#pragma once

#define IDD_SETUP_PROGRESS 1101
#define IDC_PROGRESS_ICON 101
#define IDC_PROGRESS_CANCEL 102
#define IDC_PROGRESS_STATUS 103
#define IDC_PROGRESS_BAR 104
#define IDC_PROGRESS_ACTION 105
