/*
 * Waits for changes of a registry key on a worker thread and reports them through a virtual call.
 * Start opens the key, creates the events and the thread, and waits up to a second for the
 * thread's first registration. Watch then alternates between registering, waiting and calling
 * OnKeyChanged, until Stop sets the flag and the stop event. The key handle is shared by both
 * threads, so Stop closes it only after the thread is gone.
 */
#include "KorRegKeyMonitor.h"

#include "KorTrace.h"

#include <process.h>

#include <iterator>

// The derived part is already destroyed here, so a thread still running could no longer reach its
// OnKeyChanged.
CKorRegKeyMonitor::~CKorRegKeyMonitor()
{
    Stop();
    if (m_hKey != nullptr) {
        ::RegCloseKey(m_hKey);
        m_hKey = nullptr;
    }
}

HRESULT CKorRegKeyMonitor::Start(HKEY hRoot, LPCSTR lpszPath)
{
    m_bWatchSubtree = false;
    if (::RegOpenKeyExA(hRoot, lpszPath, 0, KEY_NOTIFY, &m_hKey) != ERROR_SUCCESS) {
        // A missing key is created, then reopened so that the handle kept has notify access only.
        HKEY hCreated = nullptr;
        if (::RegCreateKeyExA(hRoot, lpszPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hCreated, nullptr) !=
            ERROR_SUCCESS)
            return TraceHResult(".\\KorRegKeyMonitor", 28, E_FAIL);
        ::RegCloseKey(hCreated);
        if (::RegOpenKeyExA(hRoot, lpszPath, 0, KEY_NOTIFY, &m_hKey) != ERROR_SUCCESS)
            return TraceHResult(".\\KorRegKeyMonitor", 34, E_FAIL);
    }
    m_bStop = false;
    // Both events are manual-reset: once set they stay set, however often or late they are waited
    // for.
    m_hStopEvent.Reset(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    m_hWatching.Reset(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    m_hThread.Reset(
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CKorRegKeyMonitor::ThreadProc, this, 0, nullptr)));
    // A change made right after the start is not missed.
    HANDLE waits[2] = {m_hWatching.Get(), m_hThread.Get()};
    ::WaitForMultipleObjects(std::size(waits), waits, FALSE, 1000);
    return S_OK;
}

unsigned __stdcall CKorRegKeyMonitor::ThreadProc(void* pParam)
{
    static_cast<CKorRegKeyMonitor*>(pParam)->Watch();
    return 0;
}

void CKorRegKeyMonitor::Watch()
{
    KorHandle changed(::CreateEventA(nullptr, FALSE, FALSE, nullptr));
    const DWORD filter = REG_NOTIFY_CHANGE_LAST_SET | (m_bWatchSubtree ? REG_NOTIFY_CHANGE_NAME : 0);
    while (m_hKey != nullptr && !m_bStop) {
        // One registration reports one change, so each round registers again. The call returns at
        // once and signals the event later.
        if (::RegNotifyChangeKeyValue(m_hKey, m_bWatchSubtree, filter, changed.Get(), TRUE) != ERROR_SUCCESS)
            break;
        ::SetEvent(m_hWatching.Get());
        HANDLE waits[2] = {changed.Get(), m_hStopEvent.Get()};
        // With both events set, the wait reports the first one; the flag, set before the stop
        // event, still ends the loop then.
        if (::WaitForMultipleObjects(std::size(waits), waits, FALSE, INFINITE) != WAIT_OBJECT_0 || m_bStop)
            break;
        OnKeyChanged();
    }
}

int CKorRegKeyMonitor::Stop()
{
    m_bStop = true;
    if (m_hStopEvent)
        ::SetEvent(m_hStopEvent.Get());
    if (m_hThread) {
        if (::WaitForSingleObject(m_hThread.Get(), 1000) != WAIT_OBJECT_0)
            ::TerminateThread(m_hThread.Get(), 42);
        m_hThread.Reset();
    }
    if (m_hKey != nullptr) {
        ::RegCloseKey(m_hKey);
        m_hKey = nullptr;
    }
    m_hStopEvent.Reset();
    m_hWatching.Reset();
    return 0;
}
