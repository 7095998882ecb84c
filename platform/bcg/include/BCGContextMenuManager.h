// The workspace's context-menu manager: shows popup menus of our own
// (CBCGPopupMenu) for the program's menus.
#pragma once

#include "BCGPopupMenu.h"

class CBCGContextMenuManager
{
public:
    // The menu's items at (x, y) (its top-right corner there with
    // bRightAlign); commands go to pWndOwner with bOwnMessage, else to its
    // top-level window. With bAutoDestroy the menu handle is destroyed once
    // its items are taken. Null when the menu cannot be shown.
    CBCGPopupMenu* ShowPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner, BOOL bOwnMessage = FALSE,
                                 BOOL bRightAlign = FALSE, BOOL bAutoDestroy = TRUE);
};
