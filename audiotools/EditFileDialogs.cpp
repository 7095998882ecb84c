/*
 * Shows the system's file dialogs and hands results back only after IDOK, so a cancel leaves the
 * caller's path and filter index untouched.
 */
#include "EditFileDialogs.h"

#include <afxdlgs.h>

bool CEditFileDialogs::ChooseOpenPath(const CString& filter, const CString& startName, CString& path)
{
    CFileDialog dialog(TRUE, nullptr, startName, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter, m_pParent);
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}

bool CEditFileDialogs::ChooseSavePath(const CString& filter, const CString& startName, CString& path, int& filterIndex)
{
    CFileDialog dialog(FALSE, nullptr, startName, OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filter,
                       m_pParent);
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    // Counts from 1, as EditSaveDefaultExtension expects.
    filterIndex = static_cast<int>(dialog.m_ofn.nFilterIndex);
    return true;
}
