/*
 * Shared setup and editing helpers for dialogs built around an editable list. The setup comes
 * first, once the dialog's controls exist; the key routing is meant for messages before the dialog
 * handles them.
 */
#include "ListEditDialog.h"

#include <KORVisualManager.h>
#include <RadioResource.h>
#include <WharfFormView.h>

BOOL SetUpListEditDialog(CKORResizeableDialog& dialog, CBCGToolBar& toolBar, UINT nPlaceholderID,
                         CKORSkinButton& okButton, CKORSkinButton& cancelButton)
{
    // A toolbar that cannot be made ends the setup before any button is skinned or bound.
    if (!CWharfFormView::CreateToolBarAtPlaceholder(&toolBar, &dialog, nPlaceholderID, IDR_RADIO_LIST_EDIT, 2, 0))
        return FALSE;
    for (CKORSkinButton* pButton : {&okButton, &cancelButton})
        pButton->LoadSkin(0, CKORVisualManager::GetInstance()->GetButtonSkinId(), 7);
    dialog.BindControlFactors(static_cast<int>(nPlaceholderID), {}, 1, 0, 0, 0);
    dialog.BindControlFactors(IDOK, {}, 1, 1, 0, 0);
    dialog.BindControlFactors(IDCANCEL, {}, 1, 1, 0, 0);
    return TRUE;
}

// Continues the search from row - 1. With rows 2 and 3 selected, deleting 2 moves the other up to
// 2, and a search after row 1 finds it.
void DeleteSelectedRows(CXListCtrl& list)
{
    // After a deletion the next selected row may be the one that moved up.
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row - 1, LVNI_SELECTED))
        list.DeleteItem(row);
}

BOOL RouteKeyToListEdit(MSG* pMsg, const CListCtrl& list)
{
    if (pMsg->message != WM_KEYDOWN || (pMsg->wParam != VK_RETURN && pMsg->wParam != VK_ESCAPE))
        return FALSE;
    const CEdit* pEdit = list.GetSafeHwnd() != nullptr ? list.GetEditControl() : nullptr;
    if (pEdit == nullptr || pMsg->hwnd != pEdit->GetSafeHwnd())
        return FALSE;
    ::TranslateMessage(pMsg);
    ::DispatchMessage(pMsg);
    return TRUE;
}
