/*
 * Fills the notification-area record without calling the shell. InitTrayRecord clears all fields,
 * so it must run before others are set.
 */
#include "TrayIcon.h"

#include <cstring>

void InitTrayRecord(NOTIFYICONDATAA& nid)
{
    nid = {};
    nid.cbSize = NOTIFYICONDATAA_V3_SIZE;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
}

void SetTrayTip(NOTIFYICONDATAA& nid, LPCSTR lpszTip)
{
    // At most 127 characters fit before the terminator: a tip of 200 is cut to 127. Null gives an
    // empty tip.
    size_t length = lpszTip != nullptr ? strnlen(lpszTip, sizeof(nid.szTip) - 1) : 0;
    if (length > 0)
        memcpy(nid.szTip, lpszTip, length);
    nid.szTip[length] = '\0';
}
