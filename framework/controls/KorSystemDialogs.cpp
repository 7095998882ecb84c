/*
 * Routes requests for a folder or a file to whichever dialogs are in force, by default the ones
 * that run the system's own. One global pointer names them; a scope saves it, replaces it and puts
 * it back. Nested scopes must therefore end in reverse order, and the dialogs handed to a scope
 * must outlive it.
 */
#include "KorSystemDialogs.h"

#include "KORGetFilenameDlg.h"
#include "KorBrowseForFolder.h"

namespace {

class CKorShellDialogs : public IKorSystemDialogs
{
public:
    bool BrowseForFolder(const KorFolderRequest& request, CString& path) override
    {
        // The browser works on a copy, so the caller's path stays as it was on cancel.
        CString chosen = request.strStart;
        if (!KorBrowseForFolder(request.strTitle, request.nFlags, chosen, request.hOwner))
            return false;
        path = chosen;
        return true;
    }

    bool GetFileName(const KorFileRequest& request, CString& path) override
    {
        // The system adds its own dot before the default extension.
        CString defaultExt = request.strDefaultExt;
        // ".txt" becomes "txt"; a text of dots alone becomes empty and counts as no extension.
        defaultExt.TrimLeft('.');
        CKORGetFilenameDlg dialog(request.bOpen, defaultExt.IsEmpty() ? nullptr : static_cast<LPCSTR>(defaultExt),
                                  request.strFileName, request.dwFlags,
                                  request.strFilter.IsEmpty() ? nullptr : static_cast<LPCSTR>(request.strFilter),
                                  CWnd::FromHandle(request.hOwner));
        if (!request.strTitle.IsEmpty())
            dialog.m_ofn.lpstrTitle = request.strTitle;
        if (!request.strInitialFolder.IsEmpty())
            dialog.m_ofn.lpstrInitialDir = request.strInitialFolder;
        if (request.bOldStyle)
            dialog.m_ofn.Flags &= ~OFN_EXPLORER;
        if (dialog.DoModal() != IDOK)
            return false;
        path = dialog.GetPathName();
        return true;
    }
};

CKorShellDialogs g_shellDialogs;
IKorSystemDialogs* g_pDialogs = &g_shellDialogs;

}  // namespace

IKorSystemDialogs& KorSystemDialogs()
{
    return *g_pDialogs;
}

CKorSystemDialogsScope::CKorSystemDialogsScope(IKorSystemDialogs& dialogs) : m_pPrevious(g_pDialogs)
{
    g_pDialogs = &dialogs;
}

CKorSystemDialogsScope::~CKorSystemDialogsScope()
{
    g_pDialogs = m_pPrevious;
}
