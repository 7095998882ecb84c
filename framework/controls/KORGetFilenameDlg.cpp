/*
 * Drives the common file dialog in both of its looks. The Explorer-style dialog gets its caption
 * in OnInitDone and asks for consent in OnFileNameOK; the old-style one uses OnInitDialog and
 * OnOK. Both ways meet in MayTake, which puts the overwrite question.
 */
#include "KORGetFilenameDlg.h"

#include "KorFileOrFolderRules.h"

#include <dlgs.h>

IMPLEMENT_DYNAMIC(CKORGetFilenameDlg, CFileDialog)

namespace {

const UINT IDS_KOR_OK = 30123;

}  // namespace

CKORGetFilenameDlg::CKORGetFilenameDlg(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                                       LPCSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd)
{
}

BOOL CKORGetFilenameDlg::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    if (!IsExplorerStyle())
        SetDlgItemText(IDOK, CString(MAKEINTRESOURCEA(IDS_KOR_OK)));
    return TRUE;
}

void CKORGetFilenameDlg::OnInitDone()
{
    CString ok(MAKEINTRESOURCEA(IDS_KOR_OK));
    // In the Explorer style the buttons belong to the parent of this window, so the caption goes
    // there.
    GetParent()->SendMessage(CDM_SETCONTROLTEXT, IDOK, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(ok)));
}

void CKORGetFilenameDlg::OnOK()
{
    CString name;
    GetDlgItemText(edt1, name);
    if (MayTake(name))
        CFileDialog::OnOK();
}

BOOL CKORGetFilenameDlg::OnFileNameOK()
{
    // The old style has asked in OnOK already; FALSE accepts the name, TRUE keeps the dialog open.
    if (!IsExplorerStyle())
        return FALSE;
    return MayTake(GetPathName().Left(MAX_PATH)) ? FALSE : TRUE;
}

bool CKORGetFilenameDlg::MayTake(LPCSTR path)
{
    if (!(m_ofn.Flags & OFN_OVERWRITEPROMPT) || !KorIsExistingFile(path))
        return true;
    CWnd* pDialog = GetDialogWindow();
    CString caption;
    pDialog->GetWindowText(caption);
    return pDialog->MessageBox(KorOverwriteQuestion(path), caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}
