/*
 * Opens a popup menu from a menu handle and hands back the menu window, or null when it could not
 * be created.
 */
#include "BCGContextMenuManager.h"

#include <memory>

CBCGPopupMenu* CBCGContextMenuManager::ShowPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner, BOOL bOwnMessage,
                                                     BOOL bRightAlign, BOOL bAutoDestroy)
{
    auto pMenu = std::make_unique<CBCGPopupMenu>();
    pMenu->SetRightAlign(bRightAlign);
    const BOOL bShown = pMenu->Create(pWndOwner, x, y, hmenuPopup, FALSE, bOwnMessage);
    // Runs whether or not Create succeeded, so with bAutoDestroy the caller must not use the
    // handle again.
    if (bAutoDestroy && ::IsMenu(hmenuPopup))
        ::DestroyMenu(hmenuPopup);
    // A shown menu deletes itself when it closes.
    return bShown ? pMenu.release() : nullptr;
}
