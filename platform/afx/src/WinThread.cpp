/*
 * Starts threads, runs their message loops and ends them. AfxBeginThread creates the object and
 * starts it suspended; ThreadEntry then records it in the per-thread state, runs either the worker
 * function or InitInstance and Run, and cleans up. Run alternates between idle passes while the
 * queue is empty and pumping, where each fetched message is offered to PreTranslateMessage before
 * it is dispatched. AfxGetThread, AfxGetMainWnd and AfxPumpMessage depend on the pointer in the
 * thread state, which has to be cleared before the object goes away.
 */
#include "ThreadState.h"

#include <process.h>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

unsigned __stdcall ThreadEntry(void* pParam)
{
    CWinThread* pThread = static_cast<CWinThread*>(pParam);
    // Set before any user code runs, because AfxGetThread and AfxGetMainWnd read it.
    AfxGetThreadState().pCurrentThread = pThread;
    UINT nResult;
    // A thread with a worker function skips InitInstance, Run and ExitInstance; its exit code is
    // the function's result.
    if (pThread->m_pfnThreadProc != nullptr)
        nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
    else if (!pThread->InitInstance())
        nResult = static_cast<UINT>(pThread->ExitInstance());
    else
        nResult = static_cast<UINT>(pThread->Run());
    // The pointer goes first so that nothing reaches a deleted object through it. The temporary
    // maps belong to this thread and have to be emptied on it. Delete may free pThread, hence the
    // result in a local.
    AfxGetThreadState().pCurrentThread = nullptr;
    AfxDeleteTempMaps();
    pThread->Delete();
    return nResult;
}

}  // namespace

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam)
{
}

CWinThread::~CWinThread()
{
    // Closing the handle does not stop the thread.
    if (m_hThread != nullptr)
        ::CloseHandle(m_hThread);
    AfxThreadState& state = AfxGetThreadState();
    // The state is that of the thread running the destructor, which may be a different one from
    // the thread this object stands for.
    if (state.pCurrentThread == this)
        state.pCurrentThread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    unsigned threadId = 0;
    // Started suspended so that the handle and id are stored before the thread can end and delete the object.
    uintptr_t handle = _beginthreadex(lpSecurityAttrs, nStackSize, ThreadEntry, this, CREATE_SUSPENDED, &threadId);
    if (handle == 0)
        return FALSE;
    m_hThread = reinterpret_cast<HANDLE>(handle);
    m_nThreadID = threadId;
    // StartThread passes CREATE_SUSPENDED, so that it can set the priority before the thread runs.
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread(m_hThread);
    return TRUE;
}

CWnd* CWinThread::GetMainWnd()
{
    // m_pActiveWnd takes precedence, so AfxGetMainWnd can return a window other than m_pMainWnd.
    // OnIdle reads m_pMainWnd directly.
    if (m_pActiveWnd != nullptr)
        return m_pActiveWnd;
    return m_pMainWnd;
}

BOOL CWinThread::InitInstance()
{
    // Without an override the thread ends through ExitInstance and never enters a loop.
    return FALSE;
}

int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        // PM_NOREMOVE leaves the message for PumpMessage. With the base OnIdle an empty queue
        // gives two passes: count 0 returns TRUE, count 1 returns FALSE, and then PumpMessage
        // blocks.
        while (bIdle && !::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            // If the dispatched message ran a modal loop, m_msgCur now holds the last message of
            // that loop, since both pump into the same field.
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage()
{
    return AfxInternalPumpMessage(m_msgCur, this);
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    // Thread messages go to the thread's own message map.
    if (pMsg->hwnd == nullptr) {
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), pMsg->message, 0, 0);
        if (entry != nullptr) {
            LRESULT ignored = 0;
            AFX_MSGCALL call = {pMsg->message, pMsg->wParam, pMsg->lParam, 0, 0, nullptr, &ignored, 0};
            // The handler's result is dropped: a thread message with a map entry counts as
            // consumed.
            entry->pfn(this, call);
            return TRUE;
        }
    }
    CWnd* pMainWnd = AfxGetMainWnd();
    HWND hWndMain = pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr;
    if (CWnd::WalkPreTranslateTree(hWndMain, pMsg))
        return TRUE;
    // Windows outside the main window (modeless dialogs) still get the main window's filter.
    if (pMainWnd != nullptr && pMsg->hwnd != nullptr) {
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        // For a window inside the main window the walk above has already climbed to it, and asking
        // again would run its filter twice.
        if (pWnd->GetTopLevelParent() != pMainWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        // Command-UI updates of the main window and every window of ours inside it.
        CWnd* pMainWnd = m_pMainWnd;
        if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && pMainWnd->IsWindowVisible()) {
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
    } else {
        // Pointers from CWnd::FromHandle die here, so they must not be kept across idle time.
        AfxDeleteTempMaps();
    }
    return lCount < 1;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    return AfxInternalIsIdleMessage(pMsg);
}

int CWinThread::ExitInstance()
{
    return static_cast<int>(m_msgCur.wParam);
}

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg)
{
    // A CUserException signals that the user has already been told, so no second message is shown.
    // The caller, AfxCallWndProc, deletes the exception.
    if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
        e->ReportError(MB_ICONSTOP);
    // -1 from WM_CREATE makes the window's creation fail.
    if (pMsg->message == WM_CREATE)
        return -1;
    // An area left invalid would bring WM_PAINT back at once, and with it the same error, without
    // end.
    if (pMsg->message == WM_PAINT)
        ::ValidateRect(pMsg->hwnd, nullptr);
    return 0;
}

void CWinThread::Delete()
{
    // Callers must not touch the object after this. With m_bAutoDelete off it outlives the thread
    // and belongs to whoever holds it.
    if (m_bAutoDelete)
        delete this;
}

BOOL AfxInternalPumpMessage(MSG& msg, CWinThread* pThread)
{
    // GetMessage returns 0 for WM_QUIT and -1 on an error; both end the loop.
    if (::GetMessageA(&msg, nullptr, 0, 0) <= 0)
        return FALSE;
    // Not dispatched, yet it counts as an idle message, so fetching one restarts idle work.
    if (msg.message == WM_KICKIDLE)
        return TRUE;
    BOOL bHandled = pThread != nullptr ? pThread->PreTranslateMessage(&msg) : CWnd::WalkPreTranslateTree(nullptr, &msg);
    if (!bHandled) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

BOOL AfxInternalIsIdleMessage(MSG* pMsg)
{
    AfxThreadState& state = AfxGetThreadState();
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // Mouse moves to the same place, repeated, do not restart idle work.
        if (state.ptCursorLast.x == pMsg->pt.x && state.ptCursorLast.y == pMsg->pt.y && pMsg->message == state.nMsgLast)
            return FALSE;
        state.ptCursorLast = pMsg->pt;
        state.nMsgLast = pMsg->message;
        return TRUE;
    }
    // Painting and the caret's system timer come all the time. Timers may
    // tick many times a second: idle work after each would walk every window
    // as often, so a tick restarts it only when the last tick's was a while ago.
    if (pMsg->message == WM_TIMER) {
        const ULONGLONG now = ::GetTickCount64();
        if (now - state.nLastTimerIdle < kTimerIdleSpacingMs)
            return FALSE;
        // Refused ticks leave the time unchanged; otherwise fast timers would keep pushing the
        // next idle pass away.
        state.nLastTimerIdle = now;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

MSG& AfxCurrentLoopMessage()
{
    CWinThread* pThread = AfxGetThread();
    // Must pick the same buffer as AfxPumpMessage, or a modal loop would judge the wrong message.
    return pThread != nullptr ? pThread->m_msgCur : AfxGetThreadState().msgCur;
}

namespace {

// Starts the thread suspended, sets its priority and lets it run unless the caller wants it suspended.
CWinThread* StartThread(CWinThread* pThread, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                        LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    // On failure ThreadEntry never runs, so the object is deleted here whatever m_bAutoDelete
    // says.
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        delete pThread;
        return nullptr;
    }
    pThread->SetThreadPriority(nPriority);
    // Once resumed, the thread may finish and delete its object before the caller uses the
    // returned pointer. A caller that needs it should ask for CREATE_SUSPENDED or turn
    // m_bAutoDelete off before resuming.
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        pThread->ResumeThread();
    return pThread;
}

}  // namespace

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    return StartThread(new CWinThread(pfnThreadProc, pParam), nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    // The cast is unchecked: the runtime class has to derive from CWinThread.
    auto* pThread = static_cast<CWinThread*>(pThreadClass->CreateObject());
    if (pThread == nullptr)
        AfxThrowMemoryException();
    return StartThread(pThread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

// _endthreadex does not return to ThreadEntry, so its cleanup is repeated here in the same order.
// Destructors of locals further up the stack do not run.
void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete)
{
    AfxThreadState& state = AfxGetThreadState();
    CWinThread* pThread = state.pCurrentThread;
    state.pCurrentThread = nullptr;
    AfxDeleteTempMaps();
    if (pThread != nullptr && bDelete)
        pThread->Delete();
    _endthreadex(nExitCode);
}

CWinThread* AFXAPI AfxGetThread()
{
    return AfxGetThreadState().pCurrentThread;
}

CWnd* AFXAPI AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    return pThread != nullptr ? pThread->GetMainWnd() : nullptr;
}

void AFXAPI AfxPostQuitMessage(int nExitCode)
{
    ::PostQuitMessage(nExitCode);
}

BOOL AFXAPI AfxPumpMessage()
{
    // Using the thread object keeps a derived PumpMessage in force inside modal loops; a thread
    // without one pumps into its own state.
    CWinThread* pThread = AfxGetThread();
    if (pThread != nullptr)
        return pThread->PumpMessage();
    return AfxInternalPumpMessage(AfxGetThreadState().msgCur, nullptr);
}
