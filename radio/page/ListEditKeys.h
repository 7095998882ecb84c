// Enter and Escape belong to a list's in-place edit while it is open, not
// to the dialog's OK and Cancel.
#pragma once

#include <afxcmn.h>

// Dispatches the key to the open edit; TRUE when it did.
BOOL RouteKeyToListEdit(MSG* pMsg, const CListCtrl& list);
