// Test helpers of the update check's window tests: the list's address in
// the test profile, and the file that an update check must never leave behind.
#pragma once

#include <afxwin.h>

inline void SetUpdateListUrl(LPCSTR lpszUrl)
{
    AfxGetApp()->WriteProfileString("Settings", "UpdateListURL", lpszUrl);
}

// A list file in the current folder, which the check never writes.
inline bool ServerFileExists()
{
    return GetFileAttributesA("Server.txt") != INVALID_FILE_ATTRIBUTES;
}
