/*
 * Hands Enter and Escape to a list's open in-place edit before the dialog can treat them as OK or
 * Cancel.
 */
#include "ListEditKeys.h"

BOOL RouteKeyToListEdit(MSG* pMsg, const CListCtrl& list)
{
    if (pMsg->message != WM_KEYDOWN || (pMsg->wParam != VK_RETURN && pMsg->wParam != VK_ESCAPE))
        return FALSE;
    // The list is asked for its edit control only once it has a window.
    const CEdit* pEdit = list.GetSafeHwnd() != nullptr ? list.GetEditControl() : nullptr;
    if (pEdit == nullptr || pMsg->hwnd != pEdit->GetSafeHwnd())
        return FALSE;
    ::TranslateMessage(pMsg);
    ::DispatchMessage(pMsg);
    return TRUE;
}
