#include "KorRegKeyMonitor.h"

#include "KorTrace.h"

#include <process.h>

#include <iterator>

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
        HKEY hCreated = nullptr;
        if (::RegCreateKeyExA(hRoot, lpszPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hCreated, nullptr) != ERROR_SUCCESS)
            return TraceHResult(".\\KorRegKeyMonitor", 28, E_FAIL);
        ::RegCloseKey(hCreated);
        if (::RegOpenKeyExA(hRoot, lpszPath, 0, KEY_NOTIFY, &m_hKey) != ERROR_SUCCESS)
            return TraceHResult(".\\KorRegKeyMonitor", 34, E_FAIL);
    }
    m_bStop = false;
    m_hStopEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_hWatching = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_hThread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CKorRegKeyMonitor::ThreadProc, this, 0, nullptr));
    // A change made right after the start is not missed.
    HANDLE waits[2] = {m_hWatching, m_hThread};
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
    HANDLE hChanged = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const DWORD filter = REG_NOTIFY_CHANGE_LAST_SET | (m_bWatchSubtree ? REG_NOTIFY_CHANGE_NAME : 0);
    while (m_hKey != nullptr && !m_bStop) {
        if (::RegNotifyChangeKeyValue(m_hKey, m_bWatchSubtree, filter, hChanged, TRUE) != ERROR_SUCCESS)
            break;
        ::SetEvent(m_hWatching);
        HANDLE waits[2] = {hChanged, m_hStopEvent};
        if (::WaitForMultipleObjects(std::size(waits), waits, FALSE, INFINITE) != WAIT_OBJECT_0 || m_bStop)
            break;
        OnKeyChanged();
    }
    ::CloseHandle(hChanged);
}

int CKorRegKeyMonitor::Stop()
{
    m_bStop = true;
    if (m_hStopEvent != nullptr)
        ::SetEvent(m_hStopEvent);
    if (m_hThread != nullptr) {
        if (::WaitForSingleObject(m_hThread, 1000) != WAIT_OBJECT_0)
            ::TerminateThread(m_hThread, 42);
        ::CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    if (m_hKey != nullptr) {
        ::RegCloseKey(m_hKey);
        m_hKey = nullptr;
    }
    for (HANDLE* pEvent : {&m_hStopEvent, &m_hWatching}) {
        if (*pEvent != nullptr) {
            ::CloseHandle(*pEvent);
            *pEvent = nullptr;
        }
    }
    return 0;
}
