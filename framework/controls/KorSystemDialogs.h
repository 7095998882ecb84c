// The system's modal dialogs that name a folder or a file, reached through
// one interface: the program runs the real ones, and tests put their own in
// place for a scope to see what was asked and to answer it.
#pragma once

#include <afx.h>

// What the folder browser is asked.
struct KorFolderRequest
{
    CString strTitle;
    // BIF_ flags; 0 stands for BIF_RETURNONLYFSDIRS, BIF_EDITBOX,
    // BIF_NEWDIALOGSTYLE and BIF_NONEWFOLDERBUTTON.
    UINT nFlags = 0;
    // The folder selected when the browser opens.
    CString strStart;
    HWND hOwner = nullptr;
};

// What the file dialog is asked.
struct KorFileRequest
{
    // An open-file dialog, else a save-file dialog.
    bool bOpen = true;
    // Empty: the system's title.
    CString strTitle;
    // Added by the dialog to a typed name without extension; empty for none.
    CString strDefaultExt;
    // The proposed name.
    CString strFileName;
    // OFN_ flags; the dialog is explorer-style unless bOldStyle.
    DWORD dwFlags = 0;
    bool bOldStyle = false;
    // Pairs of text and pattern separated by "|" and ended by "||"; empty for none.
    CString strFilter;
    // Where the dialog starts when the proposed name names no folder; empty for the system's choice.
    CString strInitialFolder;
    HWND hOwner = nullptr;
};

class IKorSystemDialogs
{
public:
    virtual ~IKorSystemDialogs() = default;
    // The chosen folder into path; false when cancelled (path unchanged).
    virtual bool BrowseForFolder(const KorFolderRequest& request, CString& path) = 0;
    // The chosen file's path into path; false when cancelled (path unchanged).
    virtual bool GetFileName(const KorFileRequest& request, CString& path) = 0;
};

// The dialogs in force: the system's own unless a scope put others in place.
// User-interface thread only.
IKorSystemDialogs& KorSystemDialogs();

// Puts other dialogs in force for its lifetime; the previous ones come back after.
class CKorSystemDialogsScope
{
public:
    explicit CKorSystemDialogsScope(IKorSystemDialogs& dialogs);
    ~CKorSystemDialogsScope();
    CKorSystemDialogsScope(const CKorSystemDialogsScope&) = delete;
    CKorSystemDialogsScope& operator=(const CKorSystemDialogsScope&) = delete;

private:
    IKorSystemDialogs* m_pPrevious;
};
