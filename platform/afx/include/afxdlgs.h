// The system's file dialogs (open and save), run modally with a hook through
// which derived dialogs take part.
#pragma once

#include "afxwin.h"

#include <commdlg.h>

class CFileDialog : public CDialog
{
    DECLARE_DYNAMIC(CFileDialog)
public:
    // The filter is given as pairs of text and pattern separated by "|" and
    // ended by "||". The dialog is explorer-style unless OFN_EXPLORER is
    // taken out of m_ofn.Flags before DoModal.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);

    // IDOK with a chosen name, else IDCANCEL.
    INT_PTR DoModal() override;
    // The chosen path; asked of the explorer-style dialog while it is up.
    CString GetPathName() const;

    OPENFILENAMEA m_ofn;

protected:
    // The old-style dialog's OK button: this base lets the dialog take the
    // name; an override that does not call it keeps the dialog open.
    void OnOK() override;
    // The explorer-style dialog is set up.
    virtual void OnInitDone();
    // The dialog is about to take the name; TRUE refuses it and keeps the dialog open.
    virtual BOOL OnFileNameOK();

    // The window that shows the dialog: the old-style dialog itself, the
    // explorer-style one's parent of the hook window.
    CWnd* GetDialogWindow() const;
    BOOL IsExplorerStyle() const { return (m_ofn.Flags & OFN_EXPLORER) != 0; }

    BOOL m_bOpenFileDialog;

private:
    static UINT_PTR CALLBACK HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The hook's answer to a message of the dialog.
    UINT_PTR OnHookMessage(UINT message, WPARAM wParam, LPARAM lParam);

    char m_szFileName[MAX_PATH] = {};
    char m_szFileTitle[64] = {};
    CString m_strFilter;
    bool m_bTakeOK = false;
};
