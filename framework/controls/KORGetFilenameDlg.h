// The system's file dialog with the program's "OK" caption and, when
// OFN_OVERWRITEPROMPT is asked for, the program's question before an
// existing file is taken.
#pragma once

#include <afxdlgs.h>

class CKORGetFilenameDlg : public CFileDialog
{
    DECLARE_DYNAMIC(CKORGetFilenameDlg)
public:
    explicit CKORGetFilenameDlg(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                                CWnd* pParentWnd = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnInitDone() override;
    BOOL OnFileNameOK() override;

private:
    // False when the file exists and the user does not want it replaced.
    bool MayTake(LPCSTR path);
};
