/*
 * A short thread timer set before DoModal fires inside the dialog's message loop and passes the
 * dialog to the callback through two file-level pointers.
 */
#include "ModalDialog.h"

namespace {

const std::function<void(CDialog&)>* g_pDrive = nullptr;
CDialog* g_pDialog = nullptr;

VOID CALLBACK DriveDialog(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    ::KillTimer(nullptr, idEvent);
    CDialog& dialog = *g_pDialog;
    (*g_pDrive)(dialog);
    // The callback may already have destroyed the dialog, so the window is checked before the
    // cancel is posted.
    if (::IsWindow(dialog.GetSafeHwnd()))
        dialog.PostMessage(WM_COMMAND, IDCANCEL);
}

}  // namespace

INT_PTR RunModal(CDialog& dialog, const std::function<void(CDialog&)>& drive)
{
    g_pDrive = &drive;
    g_pDialog = &dialog;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 1, DriveDialog);
    const INT_PTR result = dialog.DoModal();
    ::KillTimer(nullptr, timer);
    return result;
}
