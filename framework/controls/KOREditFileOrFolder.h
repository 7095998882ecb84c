// An edit that holds a file or folder path and carries its own "..." browse
// button at its right end; it exchanges and validates its path through
// dialog data exchange.
#pragma once

#include "KORModifyButton.h"
#include "KorFileOrFolderRules.h"

class CKOREditFileOrFolder : public CEdit
{
    DECLARE_DYNAMIC(CKOREditFileOrFolder)
public:
    // Folder mode: the flags are the folder browser's (0 means 0x241) and
    // KOR_FOLDER_MUST_EXIST. File mode takes its flags from the data exchange.
    explicit CKOREditFileOrFolder(BOOL bFolder = FALSE, DWORD dwBrowseFlags = 0);

    // Subclasses the control and puts the browse button at its right end;
    // throws CNotSupportedException* when that fails. Without its skin the
    // button is a plain one until LoadButtonSkin.
    void AttachControl(HWND hWndCtrl, bool bLoadButtonSkin = true);
    // The button's own picture, or the visual manager's button skin.
    void LoadButtonSkin();
    // Runs the folder browser or the file dialog; the chosen path becomes the text.
    void OnBrowse();

    BOOL IsFolderMode() const { return m_bFolder; }
    DWORD GetBrowseFlags() const { return m_dwBrowseFlags; }
    void SetBrowseFlags(DWORD dwFlags) { m_dwBrowseFlags = dwFlags; }
    // The file dialog's filter: pairs of text and pattern separated by "|" and ended by "||".
    void SetFilter(LPCSTR lpszFilter);
    CKORModifyButton& GetBrowseButton() { return m_Button; }

    // Title (and, with it, the filter) from the string table instead of the members.
    UINT m_nTitleID = 0;
    UINT m_nFilterID = 0;
    CString m_strTitle;
    // Appended to a proposed file name without extension, dot included (".mp3").
    CString m_strDefaultExt;
    // Where the folder browser starts when the edit is empty.
    CString m_strDefaultFolder;
    // An own picture for the browse button instead of the skinned text button.
    UINT m_nButtonImageID = 0;

    // Sent to the parent before browsing and posted after it; wParam the edit, lParam 0.
    static const UINT s_uiRegMsgId_OnClick;
    static const UINT s_uiRegMsgId_Clicked;

protected:
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);

private:
    // The browse button's square beside the edit, in the parent's coordinates.
    CRect ButtonRect() const;

    CKORModifyButton m_Button;
    BOOL m_bFolder;
    DWORD m_dwBrowseFlags;
    CString m_strFilter;
    bool m_bFilterGiven = false;

    DECLARE_MESSAGE_MAP()
};

// Attaches the edit at the first exchange and sets its browse flags; folder
// paths are shown and saved without a trailing backslash (a drive root keeps it).
void AFXAPI DDX_KorEditFileOrFolder(CDataExchange* pDX, int nIDC, CKOREditFileOrFolder& rEdit, CString& strPath,
                                    DWORD dwFlags = 0);
// On saving: a file that must exist, a file that will be replaced (the user
// is asked) and a folder that must exist; a failure is shown and fails the
// exchange with the focus on the edit.
void AFXAPI DDV_KorEditFileOrFolder(CDataExchange* pDX, CKOREditFileOrFolder& rEdit);
