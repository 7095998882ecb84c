/*
 * Shows the menu at the cursor's screen position, which both ways of opening it take, with pOwner
 * as the owner window.
 */
#include "KorContextMenu.h"

#include <BCGCBProInc.h>

void KorShowPopupMenuAtCursor(CWnd* pOwner, CMenu* pPopup)
{
    CPoint cursor;
    GetCursorPos(&cursor);
    if (g_pContextMenuManager != nullptr)
        g_pContextMenuManager->ShowPopupMenu(pPopup->GetSafeHmenu(), cursor.x, cursor.y, pOwner, TRUE, FALSE, FALSE);
    else
        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, pOwner);
}
