// The application's start, message loop, message boxes, documents and the
// shell's open requests.
#include "ThreadState.h"

#include <afxdisp.h>

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

// After the loop ends, m_msgCur still holds WM_QUIT, whose wParam is the code given to
// PostQuitMessage. AfxWinMain also calls this when InitInstance fails; no loop has run then, so
// the value is whatever m_msgCur already held.
int CWinApp::ExitInstance()
{
    return static_cast<int>(m_msgCur.wParam);
}

int CWinApp::Run()
{
    // Without a main window nothing could end the loop.
    if (m_pMainWnd == nullptr && AfxOleGetUserCtrl())
        AfxPostQuitMessage(0);
    // The quit message posted above makes the first blocking fetch in the base loop fail, which
    // leads to ExitInstance with code 0. With user control off, as when automation starts the
    // program, the loop runs on without a window.
    return CWinThread::Run();
}

// Count 0 returns TRUE and so asks for a second pass; count 1 returns FALSE and lets Run wait for
// messages. An override has to let count 1 through to the base class, because that pass frees the
// temporary window objects.
BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        CWinThread::OnIdle(lCount);
        if (m_pDocManager != nullptr)
            m_pDocManager->OnIdle();
    } else if (lCount == 1) {
        CWinThread::OnIdle(lCount);
    }
    return lCount < 1;
}

namespace {

// The window that owns a message box: the active window of the thread,
// else the main window; the last active pop-up of its top-level window.
HWND MessageBoxOwner()
{
    HWND hWnd = ::GetActiveWindow();
    if (hWnd == nullptr) {
        CWnd* pMainWnd = AfxGetMainWnd();
        hWnd = pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr;
    }
    // A message box should be owned by a top-level window, so climb until a window without
    // WS_CHILD is found.
    while (hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    return hWnd != nullptr ? ::GetLastActivePopup(hWnd) : nullptr;
}

}  // namespace

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT)
{
    // Zero icon bits mean the caller chose no icon, and a caller's own choice is left alone.
    // MB_YESNO (4) becomes 0x24 with the question mark; MB_RETRYCANCEL matches no case and stays
    // without an icon.
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            nType |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            nType |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    return ::MessageBoxA(MessageBoxOwner(), lpszPrompt, m_pszAppName, nType);
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // The command goes through the normal routing first, so that a handler the program mapped
        // for ID_FILE_NEW wins over the plain OnFileNew.
        if (!OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr))
            OnFileNew();
        // OnFileNew returns nothing, so an existing main window stands for success.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::AppUnregister:
        // Registration is all such a start does: the program ends.
        return FALSE;
    default:
        return TRUE;
    }
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    // The manager is made with the first template. A program without templates has none, which is
    // why the other document methods test for null.
    if (m_pDocManager == nullptr)
        m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    return m_pDocManager != nullptr ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    if (m_pDocManager != nullptr)
        m_pDocManager->CloseAllDocuments(bEndSession);
}

BOOL CWinApp::SaveAllModified()
{
    // Without a manager there is nothing to save, and TRUE lets the caller go on closing.
    return m_pDocManager == nullptr || m_pDocManager->SaveAllModified();
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager != nullptr)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnAppExit()
{
    // WM_CLOSE, rather than destroying the window here, lets the window's own close handling run
    // and refuse.
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::EnableShellOpen()
{
    // GlobalAddAtom raises a reference count on each call, so a second call must not add the atoms
    // again.
    if (m_atomApp != 0)
        return;
    m_atomApp = ::GlobalAddAtomA(m_pszExeName);
    m_atomSystemTopic = ::GlobalAddAtomA("system");
}

BOOL CWinApp::OnDDECommand(LPSTR lpszCommand)
{
    // The shell's open request is [open("path")], one command per request.
    static const char kOpen[] = "[open(\"";
    if (strncmp(lpszCommand, kOpen, sizeof(kOpen) - 1) != 0)
        return FALSE;
    // For [open("C:\a.txt")] the prefix is 7 characters (sizeof counts the terminator too),
    // leaving C:\a.txt")]. The quote is found at 8, and Left(8) gives C:\a.txt.
    CString command(lpszCommand + sizeof(kOpen) - 1);
    int end = command.Find('"');
    if (end < 0)
        return FALSE;
    OpenDocumentFile(command.Left(end));

    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != nullptr) {
        pMainWnd->ShowWindow(pMainWnd->IsIconic() ? SW_RESTORE : SW_SHOW);
        pMainWnd->SetForegroundWindow();
    }
    if (!AfxOleGetUserCtrl())
        AfxOleSetUserCtrl(TRUE);
    // TRUE says that the command was understood; the result of opening the document is not passed
    // on.
    return TRUE;
}

void CWinApp::EnableHtmlHelp()
{
    m_eHelpType = afxHTMLHelp;
    CString path(m_pszHelpFilePath);
    int dot = path.ReverseFind('.');
    if (dot >= 0) {
        // The field must hold a malloc'ed string, since it is freed here and replaced by one from
        // _strdup. The path was copied into a CString beforehand, so it outlives the free.
        free(const_cast<char*>(m_pszHelpFilePath));
        m_pszHelpFilePath = _strdup(path.Left(dot) + ".chm");
    }
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

HICON CWinApp::LoadIcon(LPCSTR lpszResourceName) const
{
    return ::LoadIconA(AfxGetResourceHandle(), lpszResourceName);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

int AFXAPI AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    CWinApp* pApp = AfxGetApp();
    // Going through the application gives the box its title, owner and default icon. Without an
    // application object the box has no owner and shows the system's standard error title.
    if (pApp != nullptr)
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    return ::MessageBoxA(nullptr, lpszText, nullptr, nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    text.LoadString(nIDPrompt);
    // -1 means that no help id was given; the prompt's id then serves for both.
    if (nIDHelp == static_cast<UINT>(-1))
        nIDHelp = nIDPrompt;
    return AfxMessageBox(text, nType, nIDHelp);
}

BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    AfxSetInstanceHandle(hInstance);
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr) {
        pApp->m_hInstance = hInstance;
        pApp->m_hPrevInstance = hPrevInstance;
        pApp->m_lpCmdLine = lpCmdLine;
        pApp->m_nCmdShow = nCmdShow;
        // The main thread does not come from CWinThread::CreateThread, which stores the id for
        // other threads, so it is set here.
        pApp->m_nThreadID = ::GetCurrentThreadId();
    }
    return TRUE;
}

void AFXAPI AfxWinTerm()
{
    AfxDeleteTempMaps();
}

// The code stays -1 if initialisation fails, there is no thread object or InitApplication refuses.
// AfxWinTerm runs after each of these outcomes as well as after a normal run.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    int nReturnCode = -1;
    CWinThread* pThread = AfxGetThread();
    CWinApp* pApp = AfxGetApp();
    if (AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) && pThread != nullptr &&
        (pApp == nullptr || pApp->InitApplication())) {
        // InitInstance may have made the main window before it failed, so the window is destroyed
        // before ExitInstance supplies the code.
        if (!pThread->InitInstance()) {
            if (pThread->m_pMainWnd != nullptr)
                pThread->m_pMainWnd->DestroyWindow();
            nReturnCode = pThread->ExitInstance();
        } else {
            nReturnCode = pThread->Run();
        }
    }
    AfxWinTerm();
    return nReturnCode;
}
