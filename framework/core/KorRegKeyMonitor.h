// Watches one registry key on a thread of its own and calls OnKeyChanged
// after every change of its values.
#pragma once

#include "KorHandle.h"

#include <afx.h>

class CKorRegKeyMonitor
{
public:
    CKorRegKeyMonitor() = default;
    // Stops the thread; a derived class stops it in its own destructor first.
    virtual ~CKorRegKeyMonitor();
    CKorRegKeyMonitor(const CKorRegKeyMonitor&) = delete;
    CKorRegKeyMonitor& operator=(const CKorRegKeyMonitor&) = delete;

    // Runs on the monitor thread.
    virtual void OnKeyChanged() = 0;

    // Opens (creating when missing) the key and starts the thread, which
    // watches the key when Start returns; E_FAIL when the key cannot be had.
    HRESULT Start(HKEY hRoot, LPCSTR lpszPath);
    // Ends the thread: at once when it waits, else after 1000 ms by force (exit code 42). 0.
    int Stop();
    bool IsRunning() const { return static_cast<bool>(m_hThread); }

private:
    static unsigned __stdcall ThreadProc(void* pParam);
    void Watch();

    KorHandle m_hThread;
    HKEY m_hKey = nullptr;
    bool m_bWatchSubtree = false;
    volatile bool m_bStop = false;
    // Ends the thread's wait at once.
    KorHandle m_hStopEvent;
    // Set once the thread watches the key.
    KorHandle m_hWatching;
};
