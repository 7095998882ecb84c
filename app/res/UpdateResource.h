// The update page and the update check's dialog.
#pragma once

#define IDD_INTERNET_DLG 130
#define IDD_UPDATE_FORM 141
