// Text options of WinINet handles, shared by the session and its files.
#pragma once

#include "afxstr.h"
#include <wininet.h>

// FALSE (and empty) when the handle has no such option.
BOOL AfxQueryInternetOption(HINTERNET hInternet, DWORD dwOption, CString& refString);
