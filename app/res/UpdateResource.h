// The update page and the update check's dialog.
#pragma once

#define IDD_INTERNET_DLG 130
#define IDD_UPDATE_FORM 141

// The check's dialog: the server being contacted.
#define IDC_INTERNET_SERVER 1000

// The update page.
#define IDC_UPDATE_VERSION 1013
#define IDC_UPDATE_LANGUAGE 1014
#define IDC_UPDATE_VERSION_LABEL 1059
#define IDC_UPDATE_SECURITY_LABEL 1060
#define IDC_UPDATE_CHECK_ON_START 1258
#define IDP_UPDATE_SECURITY_HEADING 182
#define IDP_UPDATE_VERSION_HEADING 186

// The language number of the resources (part of the update list's key) and its name.
#define IDS_UPDATE_LANGUAGE_NUMBER 2025
#define IDS_UPDATE_LANGUAGE_NAME 2043
#define IDS_NO_UPDATE_AVAILABLE 2039
#define IDS_UPDATE_AVAILABLE 2040
#define IDS_UPDATE_NOT_SUPPORTED 2041
#define IDS_UPDATE_NO_CONNECTION 2042
#define IDS_ASK_FOR_UPDATES 2339
#define IDS_UPDATE_CHECK_NOT_STARTED 2044
