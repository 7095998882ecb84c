// What the favourites and title filter dialogs share: a list whose rows a
// toolbar (resource 206: add, delete) edits, with OK and Cancel.
#pragma once

#include <BCGToolBar.h>
#include <KORResizeableDialog.h>
#include <KORSkinButton.h>
#include <XListCtrl.h>

// Puts the toolbar in place of the placeholder at its top right and skins OK
// and Cancel; the toolbar keeps to the top right, OK and Cancel to the
// bottom right. FALSE when the toolbar could not be made.
BOOL SetUpListEditDialog(CKORResizeableDialog& dialog, CBCGToolBar& toolBar, UINT nPlaceholderID,
                         CKORSkinButton& okButton, CKORSkinButton& cancelButton);

// Deletes every selected row.
void DeleteSelectedRows(CXListCtrl& list);

// Enter and Escape belong to the list's in-place edit while it is open, not
// to the dialog's OK and Cancel: dispatches the key to the open edit; TRUE
// when it did.
BOOL RouteKeyToListEdit(MSG* pMsg, const CListCtrl& list);
