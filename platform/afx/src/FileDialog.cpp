/*
 * Shows the Windows open and save file dialogs. The constructor fills an OPENFILENAMEA structure
 * that points into the object's own buffers, and DoModal runs the dialog and turns its result into
 * IDOK or IDCANCEL. Meanwhile HookProc ties the dialog's window to the object at WM_INITDIALOG and
 * hands later messages to OnHookMessage, which asks OnOK, OnInitDone and OnFileNameOK.
 */
#include "afxdlgs.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

const UINT g_msgFileOK = ::RegisterWindowMessageA(FILEOKSTRINGA);

}  // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags, LPCSTR lpszFilter,
                         CWnd* pParentWnd)
    : m_ofn(), m_bOpenFileDialog(bOpenFileDialog)
{
    m_pParentWnd = pParentWnd;
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof(m_szFileName);
    m_ofn.lpstrDefExt = lpszDefExt;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER;
    m_ofn.hInstance = AfxGetResourceHandle();
    m_ofn.lpfnHook = &CFileDialog::HookProc;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
    if (lpszFileName != nullptr)
        lstrcpynA(m_szFileName, lpszFileName, sizeof(m_szFileName));
    if (lpszFilter != nullptr) {
        // The system wants the pairs separated by zeros.
        m_strFilter = lpszFilter;
        const int length = m_strFilter.GetLength();
        LPSTR pFilter = m_strFilter.GetBuffer();
        // "Text|*.txt||" becomes Text, zero, *.txt, zero, zero, where the doubled bar gives the
        // empty entry that ends the list. lpstrFilter points into m_strFilter, so that string must
        // stay unchanged afterwards.
        std::replace(pFilter, pFilter + length, '|', '\0');
        m_ofn.lpstrFilter = m_strFilter;
    }
}

INT_PTR CFileDialog::DoModal()
{
    CWnd* pParent = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    HWND hOwner = pParent != nullptr ? pParent->GetSafeHwnd() : nullptr;
    // The owner has to be a top-level window, so this climbs from a child, such as a view, to its
    // first ancestor without WS_CHILD.
    while (hOwner != nullptr && (::GetWindowLongA(hOwner, GWL_STYLE) & WS_CHILD))
        hOwner = ::GetParent(hOwner);
    m_ofn.hwndOwner = hOwner;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
    const BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    if (m_hWnd != nullptr)
        Detach();
    return bResult ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    // While the dialog is open the choice is not yet in lpstrFile, so the dialog itself is asked
    // first.
    if (m_hWnd != nullptr && IsExplorerStyle()) {
        char path[MAX_PATH] = {};
        if (::SendMessageA(::GetParent(m_hWnd), CDM_GETFILEPATH, sizeof(path), reinterpret_cast<LPARAM>(path)) > 0)
            return path;
    }
    return m_ofn.lpstrFile;
}

CWnd* CFileDialog::GetDialogWindow() const
{
    return IsExplorerStyle() ? GetParent() : CWnd::FromHandle(m_hWnd);
}

void CFileDialog::OnOK()
{
    m_bTakeOK = true;
}

void CFileDialog::OnInitDone()
{
}

BOOL CFileDialog::OnFileNameOK()
{
    return FALSE;
}

UINT_PTR CALLBACK CFileDialog::HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* pDialog = reinterpret_cast<CFileDialog*>(reinterpret_cast<OPENFILENAMEA*>(lParam)->lCustData);
        if (pDialog == nullptr || pDialog->m_hWnd != nullptr)
            return FALSE;
        pDialog->Attach(hWnd);
        return pDialog->OnInitDialog();
    }
    auto* pDialog = dynamic_cast<CFileDialog*>(CWnd::FromHandlePermanent(hWnd));
    return pDialog != nullptr ? pDialog->OnHookMessage(message, wParam, lParam) : 0;
}

UINT_PTR CFileDialog::OnHookMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK && !IsExplorerStyle()) {
        // CFileDialog::OnOK sets the flag again. An OnOK that does not reach it leaves the flag
        // false, and the TRUE returned here keeps the dialog open.
        m_bTakeOK = false;
        OnOK();
        return m_bTakeOK ? FALSE : TRUE;
    }
    if (message == g_msgFileOK && !IsExplorerStyle())
        return OnFileNameOK();
    if (message == WM_NOTIFY) {
        switch (reinterpret_cast<NMHDR*>(lParam)->code) {
        case CDN_INITDONE:
            OnInitDone();
            return 0;
        case CDN_FILEOK:
            // Nonzero from OnFileNameOK refuses the file; the dialog stays open only when both
            // DWLP_MSGRESULT and the return value are nonzero.
            if (!OnFileNameOK())
                return 0;
            ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, 1);
            return TRUE;
        default:
            return 0;
        }
    }
    // With m_hWnd cleared, GetPathName reads the buffer again and HookProc accepts the next
    // dialog.
    if (message == WM_DESTROY)
        Detach();
    return 0;
}
