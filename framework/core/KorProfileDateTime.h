// A date and time kept as a profile string of the application.
#pragma once

#include <afxdisp.h>

// The stored text parsed in the user's locale; the default when the entry
// is missing, empty or does not parse.
COleDateTime KorGetProfileDateTime(LPCSTR lpszSection, LPCSTR lpszEntry, const COleDateTime& dtDefault);
// Stores COleDateTime's default text of the value in the user's locale.
BOOL KorWriteProfileDateTime(LPCSTR lpszSection, LPCSTR lpszEntry, const COleDateTime& value);
