// The notification-area record of the main window.
#pragma once

#include <afx.h>
#include <shellapi.h>

// Clears the record and sets its size (the record with the balloon and
// item-identifier fields) and its flags: message, icon and tip.
void InitTrayRecord(NOTIFYICONDATAA& nid);
// The tip, cut to the record's 128-byte field and always terminated.
void SetTrayTip(NOTIFYICONDATAA& nid, LPCSTR lpszTip);
