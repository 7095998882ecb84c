// The message filter of the application base and the running instance's
// answer to the activation message of a second start.
#include "KORWinAppBase.h"

#include "KorHandOverQueue.h"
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

    if (HandleActivationMessage(pMsg->message, pMsg->wParam))
        return TRUE;

    CWnd* pCurrentDialog = m_CurrentDialogs.Current();
    if (pCurrentDialog != nullptr && pMsg->message == WM_SYSCOMMAND && (pMsg->wParam & 0xFFF0) == SC_RESTORE) {
        if (m_pMainWnd != nullptr)
            m_pMainWnd->ShowWindow(SW_RESTORE);
        if (::IsWindow(pCurrentDialog->m_hWnd))
            pCurrentDialog->ShowWindow(SW_RESTORE);
    } else if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5 && m_bFindDevices &&
               m_DeviceChangeHandler.m_hWnd != nullptr) {
        m_DeviceChangeHandler.PostMessage(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    }
    return CWinApp::PreTranslateMessage(pMsg);
}

BOOL CKORWinAppBase::HandleActivationMessage(UINT message, WPARAM wParam)
{
    UINT activation = KorGetActivationMessage();
    if (activation == 0 || message != activation)
        return FALSE;
    if (wParam == KOR_ACTIVATION_QUEUED && m_pHandOverQueue != nullptr && m_pHandOverQueue->IsOpen()) {
        // The broadcast reaches every top-level window: the first copy takes
        // the queued arguments, the others find none. While the handler is
        // busy it acts on them after the current one.
        TakeQueuedHandOvers();
        ActOnPendingActivations();
        return TRUE;
    }
    // Argument 1 of the shared command block: only the first of a burst
    // acts. While the handler is busy the message goes to normal dispatch.
    if (g_activationBusy)
        return FALSE;
    if (GetTickCount() - g_lastActivationTick > 1000)
        OnActivation();
    g_lastActivationTick = GetTickCount();
    return TRUE;
}

void CKORWinAppBase::OnActivation()
{
    m_PendingArguments.push_back(KorGetSharedArgument(1));
    ActOnPendingActivations();
}

void CKORWinAppBase::TakeQueuedHandOvers()
{
    CString argument;
    while (m_pHandOverQueue != nullptr && m_pHandOverQueue->Pop(argument))
        m_PendingArguments.push_back(argument);
}

bool CKORWinAppBase::IsReadyForHandOvers() const
{
    // Before the main window a question of the start is up.
    return m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr;
}

void CKORWinAppBase::ActOnPendingActivations()
{
    // Busy: the call that acts now takes the others after its current one.
    if (g_activationBusy)
        return;
    g_activationBusy = true;
    for (;;) {
        // Also those that came while the last one was acted on.
        TakeQueuedHandOvers();
        if (m_PendingArguments.empty() || !IsReadyForHandOvers())
            break;
        const CString argument = m_PendingArguments.front();
        m_PendingArguments.pop_front();
        RestoreMainWindow();
        ActOnArgument(argument);
    }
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
