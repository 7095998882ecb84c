#include "KorProfileDateTime.h"

#include <afxwin.h>

COleDateTime KorGetProfileDateTime(LPCSTR lpszSection, LPCSTR lpszEntry, const COleDateTime& dtDefault)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return dtDefault;
    CString text = pApp->GetProfileString(lpszSection, lpszEntry);
    if (text.IsEmpty())
        return dtDefault;
    // The text was written with the user's own settings, so it is read with
    // them first; the locale's defaults are the fall-back.
    COleDateTime value;
    if (value.ParseDateTime(text, 0, LOCALE_USER_DEFAULT) ||
        value.ParseDateTime(text, LOCALE_NOUSEROVERRIDE, LOCALE_USER_DEFAULT))
        return value;
    return dtDefault;
}

BOOL KorWriteProfileDateTime(LPCSTR lpszSection, LPCSTR lpszEntry, const COleDateTime& value)
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->WriteProfileString(lpszSection, lpszEntry, value.Format());
}
