/*
 * Composes the section and entry of a remembered setting and reads its string through the
 * application object. Control and dialog keys both go through KorBuildProfileKey, so equal numbers
 * lead to the same entry.
 */
#include "KorProfileKey.h"

#include <KorProfileKeys.h>

namespace {

const UINT FILE_CHOOSER_DIALOG = 28056;

CString Hex4(UINT n)
{
    CString text;
    text.Format("%4.4X", n);
    return text;
}

}  // namespace

KorProfileKey KorBuildProfileKey(UINT nDialog, UINT nSub, UINT nControlId)
{
    KorProfileKey key;
    key.section = kKorMruSection;
    if (nDialog == 0 && nSub == 0 && nControlId == 0)
        return key;
    // Dialog 28056 with sub number 5 and no control gives "_0005" and then "_6D98", so the entry
    // is "DLG_0005_6D98".
    CString numbers;
    if (nSub != 0)
        numbers += "_" + Hex4(nSub);
    if (nDialog != 0)
        numbers += "_" + Hex4(nDialog);
    if (nControlId != 0)
        numbers += "_" + Hex4(nControlId);
    key.entry = (nControlId != 0 ? "CTRL" : "DLG") + numbers;
    return key;
}

KorProfileKey KorControlProfileKey(UINT nDialog, UINT nSub, const CWnd* pControl)
{
    const HWND hWnd = pControl != nullptr ? pControl->GetSafeHwnd() : nullptr;
    // A null pointer or a window that no longer exists counts as id 0, which makes the result a
    // dialog key.
    const UINT nControlId = ::IsWindow(hWnd) ? static_cast<UINT>(::GetDlgCtrlID(hWnd)) : 0;
    return KorBuildProfileKey(nDialog, nSub, nControlId);
}

KorProfileKey KorDialogProfileKey(UINT nRemember)
{
    return KorBuildProfileKey(FILE_CHOOSER_DIALOG, nRemember, 0);
}

CString KorGetProfileKeyString(const KorProfileKey& key)
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->GetProfileString(key.section, key.entry) : CString();
}
