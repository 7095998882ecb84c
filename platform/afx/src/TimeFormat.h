// strftime into a CString, shared by the date and time classes.
#pragma once

#include "afxstr.h"
#include <time.h>

// Empty for a null or empty format or a null time.
CString AfxFormatTm(LPCSTR pszFormat, const struct tm* ptm);
