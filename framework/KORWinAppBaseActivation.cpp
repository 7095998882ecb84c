// The message filter of the application base and the running instance's
// answer to the activation message of a second start.
#include "KORWinAppBase.h"

#include "KorSharedMem.h"

#include <afxdisp.h>
#include <dbt.h>

namespace {

// Both are read and written by the main thread's message filter only.
bool g_activationBusy = false;
DWORD g_lastActivationTick = 0;

}  // namespace

BOOL CKORWinAppBase::PreTranslateMessage(MSG* pMsg)
{
    if (!m_bMessageFilterOn)
        return TRUE;
    if (pMsg == nullptr)
        return FALSE;

    if (m_bSubclassMainWnd && !m_bMainWndSubclassed && m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) {
        SetWindow(m_pMainWnd->m_hWnd);
        m_bMainWndSubclassed = true;
    }

    if (HandleActivationMessage(pMsg->message))
        return TRUE;

    if (m_pProgressDlg != nullptr && pMsg->message == WM_SYSCOMMAND && (pMsg->wParam & 0xFFF0) == SC_RESTORE) {
        if (m_pMainWnd != nullptr)
            m_pMainWnd->ShowWindow(SW_RESTORE);
        if (::IsWindow(m_pProgressDlg->m_hWnd))
            m_pProgressDlg->ShowWindow(SW_RESTORE);
    } else if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5 && m_bFindDevices &&
               m_DeviceChangeHandler.m_hWnd != nullptr) {
        m_DeviceChangeHandler.PostMessage(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    }
    return CWinApp::PreTranslateMessage(pMsg);
}

BOOL CKORWinAppBase::HandleActivationMessage(UINT message)
{
    // The broadcast reaches every top-level window of this instance: only
    // the first of a burst acts. While the handler is busy the message goes
    // to normal dispatch.
    UINT activation = KorGetActivationMessage();
    if (activation == 0 || message != activation || g_activationBusy)
        return FALSE;
    if (GetTickCount() - g_lastActivationTick > 1000)
        OnActivation();
    g_lastActivationTick = GetTickCount();
    return TRUE;
}

void CKORWinAppBase::OnActivation()
{
    g_activationBusy = true;
    RestoreMainWindow();
    CString argument = KorGetSharedArgument(1);
    if (m_pMainWnd == nullptr || m_pMainWnd->m_hWnd == nullptr) {
        // A question of the start is up before the main window: the hand-over waits for the window.
        if (!argument.IsEmpty())
            m_PendingArguments.push_back(argument);
    } else {
        ActOnArgument(argument);
    }
    g_activationBusy = false;
}

void CKORWinAppBase::ActOnPendingActivations()
{
    std::vector<CString> arguments;
    arguments.swap(m_PendingArguments);
    g_activationBusy = true;
    for (const CString& argument : arguments)
        ActOnArgument(argument);
    g_activationBusy = false;
}

void CKORWinAppBase::ActOnArgument(const CString& argument)
{
    if (argument.IsEmpty())
        return;
    if (argument.CompareNoCase("close") == 0) {
        if (m_pMainWnd != nullptr)
            m_pMainWnd->PostMessage(WM_CLOSE);
        return;
    }
    OnOpenArgument(argument);
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_KOR_ACTIVATED);
    if (!AfxOleGetUserCtrl())
        AfxOleSetUserCtrl(TRUE);
}
