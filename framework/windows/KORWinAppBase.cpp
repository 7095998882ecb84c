/*
 * Supplies the base's run-time services around the start-up: finding and opening the help file,
 * bringing the main window forward, passing size-move messages to the views, deferred device work
 * and the shutdown. Work that the start-up postpones is marked by pending flags, which the idle
 * handler picks up. ExitInstance then undoes the device and trace set-up in a fixed order, while
 * the splash thread is closed by CloseSplash or at the latest by the destructor.
 */
#include "KORWinAppBase.h"

#include "KORFileTool.h"
#include "KorAppHelpers.h"
#include "KorHandOverQueue.h"
#include "KorInstanceName.h"
#include "KorSplashWnd.h"
#include "KorTrace.h"

#include <shellapi.h>

BEGIN_MESSAGE_MAP(CKORWinAppBase, CWinApp)
    ON_COMMAND(ID_HELP, &CKORWinAppBase::OnHelp)
END_MESSAGE_MAP()

CKORWinAppBase::CKORWinAppBase() : m_FindDevicesManager(nullptr, "TaskManager-FindDevices")
{
    m_bDebuggerPresent = IsDebuggerPresent();
    m_arrStartViews.RemoveAll();
    EnableHtmlHelp();
}

CKORWinAppBase::~CKORWinAppBase()
{
    CSplashThread::CloseSplash(&m_pSplashThread);
}

CKORWinAppBase* KorGetApp()
{
    return dynamic_cast<CKORWinAppBase*>(AfxGetApp());
}

LRESULT CKORWinAppBase::ProcessWndProcException(CException*, const MSG*)
{
    // The exception is not passed on to CWinApp, whose handler would display it; the failed
    // message simply gets the result 0.
    return 0;
}

void CKORWinAppBase::OnOpenArgument(LPCSTR lpszArgument)
{
    if (m_pDocManager != nullptr)
        m_pDocManager->OpenDocumentFile(lpszArgument);
}

BOOL CKORWinAppBase::AcceptStartView()
{
    return FALSE;
}

CString CKORWinAppBase::BuildInstanceObjectName(LPCSTR lpszSuffix) const
{
    return KorBuildInstanceObjectName(lpszSuffix, m_strExePath, m_strStartViewArg);
}

void CKORWinAppBase::CloseSplash()
{
    if (m_nSplashBitmapId != 0)
        CSplashThread::CloseSplash(&m_pSplashThread);
}

CString CKORWinAppBase::GetExeFolder()
{
    // The leading :: selects the free function; without it this method would call itself without
    // end.
    return ::GetExeFolder();
}

CString CKORWinAppBase::GetRegistryKeyPath() const
{
    return "SOFTWARE\\" + m_strRegCompany + "\\" + m_strRegProduct;
}

namespace {

CString PathWithExtension(const CString& path, LPCSTR extension)
{
    CString result = CKORFileTool::GetFileNamePart(path, 1 | 2 | 4) + extension;
    return FileExists(result) ? result : CString();
}

// The first file of the pattern in the program's folder; bFound tells
// whether there was any file at all.
CString FirstFileInProgramFolder(LPCSTR pattern, LPCSTR extension, bool& bFound)
{
    CFileFind finder;
    bFound = finder.FindFile(::GetExeFolder() + pattern);
    if (!bFound)
        return CString();
    // CFileFind has file data only after FindNextFile. Its result tells whether more files follow,
    // so FALSE is normal for a single match and is not checked.
    finder.FindNextFile();
    CString path = finder.GetFilePath();
    // A Windows pattern can also match a longer extension through the short file name: for
    // "a.chmx" the last 4 characters are "chmx", not ".chm", so the path comes back empty although
    // bFound is true.
    return path.Right(lstrlenA(extension)).CompareNoCase(extension) == 0 ? path : CString();
}

}  // namespace

CString CKORWinAppBase::GetChmHelpPath() const
{
    return PathWithExtension(m_strExePath, ".chm");
}

CString CKORWinAppBase::GetPdfHelpPath() const
{
    return PathWithExtension(m_strExePath, ".pdf");
}

BOOL CKORWinAppBase::FindHelpFile(CString* pPath) const
{
    CString path = GetChmHelpPath();
    if (path.IsEmpty())
        path = GetPdfHelpPath();
    if (path.IsEmpty()) {
        bool bFound = false;
        path = FirstFileInProgramFolder("*.chm", ".chm", bFound);
        if (!bFound)
            path = FirstFileInProgramFolder("*.pdf", ".pdf", bFound);
    }
    // A null pointer turns the call into a mere test for a help file.
    if (pPath != nullptr)
        *pPath = path;
    return !path.IsEmpty();
}

void CKORWinAppBase::OnHelp()
{
    CString path;
    if (!FindHelpFile(&path))
        return;
    ShellExecuteA(m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr, "open", path, nullptr, nullptr, SW_SHOW);
}

void CKORWinAppBase::RestoreMainWindow()
{
    if (m_pMainWnd == nullptr || m_pMainWnd->m_hWnd == nullptr)
        return;
    // SW_RESTORE is kept for a minimised window, because it would also shrink a maximised one to
    // its normal size.
    m_pMainWnd->ShowWindow(m_pMainWnd->IsIconic() ? SW_RESTORE : SW_SHOW);
    // Top-most and at once not top-most again: the window comes to the front.
    ::SetWindowPos(m_pMainWnd->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetWindowPos(m_pMainWnd->m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {

// Sends the message to every view below the window, depth first.
void SendToViews(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        // Gives null for a window without a permanent MFC object in this thread, and creates no
        // temporary one.
        CWnd* pWnd = CWnd::FromHandlePermanent(hChild);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CView)))
            ::SendMessageA(hChild, message, wParam, lParam);
        // The descent also goes below windows that are not views, such as splitters, so nested
        // views are reached.
        SendToViews(hChild, message, wParam, lParam);
    }
}

}  // namespace

LRESULT CKORWinAppBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The views get a copy only; the message still takes its normal way through the subclassed
    // window procedure afterwards.
    if ((message == WM_ENTERSIZEMOVE || message == WM_EXITSIZEMOVE) && m_pMainWnd != nullptr &&
        m_pMainWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        SendToViews(m_pMainWnd->m_hWnd, message, wParam, lParam);
    return CKORSubclassWnd::WindowProc(message, wParam, lParam);
}

BOOL CKORWinAppBase::OnIdle(LONG lCount)
{
    StartPendingDeviceSearch();
    if (m_bDeviceWatchPending) {
        // Cleared before Create, so later idle calls do not create the window a second time.
        m_bDeviceWatchPending = false;
        m_DeviceChangeHandler.Create();
    }
    return CWinApp::OnIdle(lCount);
}

int CKORWinAppBase::ExitInstance()
{
    if (m_bUseDiscDevices) {
        m_FindDevicesManager.Cancel();
        m_DeviceChangeHandler.RemoveObserver(&Cutlane::g_Devices);
    }
    // An external sink belongs to someone else and is left alone. The own one is detached from the
    // dump context before its deletion, so the context never points to a deleted file.
    if (!m_bExternalTraceSink && g_KorTraceDumpContext.m_pFile != nullptr) {
        CFile* pSink = g_KorTraceDumpContext.m_pFile;
        g_KorTraceDumpContext.m_pFile = nullptr;
        delete pSink;
    }
    int result = CWinApp::ExitInstance();
    // The window exists only if an idle pass or other code created it, hence the handle test.
    if (m_DeviceChangeHandler.m_hWnd != nullptr)
        m_DeviceChangeHandler.DestroyWindow();
    return result;
}
