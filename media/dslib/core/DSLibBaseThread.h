// The base of every media-library worker: a derived class supplies the body
// and two hooks; the base creates the thread suspended, resumes it, gives it
// a COM apartment, runs the hooks in order and joins it.
#pragma once

#include "DShowCritSec.h"

#include <windows.h>

#include <atomic>

// A library callback: (record, user value) to an HRESULT.
using DSLibThreadCallback = HRESULT (*)(void* record, LONG_PTR user);

class CDSLibBaseThread
{
public:
    CDSLibBaseThread() = default;
    // Joins the worker without a time limit. A derived class whose body may
    // run on stops and joins it in its own destructor.
    virtual ~CDSLibBaseThread();
    CDSLibBaseThread(const CDSLibBaseThread&) = delete;
    CDSLibBaseThread& operator=(const CDSLibBaseThread&) = delete;

    // The worker's body.
    virtual HRESULT Run() = 0;
    // On the worker with Run's result; the value becomes the exit code.
    virtual HRESULT OnThreadEnd(HRESULT result);
    // On the worker before Run; a negative value skips Run and OnThreadEnd.
    virtual HRESULT OnThreadStart();
    // Resumes the suspended worker; E_FAIL without a thread or when it cannot.
    virtual HRESULT Resume();
    // Stores the pair for derived classes; E_POINTER for a null function.
    virtual HRESULT SetThreadCallback(DSLibThreadCallback callback, LONG_PTR user);
    // Returns S_FALSE at once without waiting.
    virtual HRESULT WaitThread(DWORD milliseconds);

    // 1 when a new worker started; 0 when one runs already or it could not start.
    LONG StartThread();
    // 1 while the worker runs; a finished worker is joined and gives 0.
    LONG IsThreadRunning();
    // Waits for the worker and closes its handle; never call it on the worker.
    void JoinThread();

    // -1 until set or chosen at the first start; 2 apartment, 0 multithreaded.
    int GetComModel() const { return m_comModel; }
    // Whether the caller is the worker itself.
    bool IsWorkerThread() const { return m_thread && GetCurrentThreadId() == m_threadId; }
    void SetComModel(int model) { m_comModel = model; }

protected:
    DSLibThreadCallback GetThreadCallback() const { return m_callback; }
    LONG_PTR GetThreadCallbackUser() const { return m_callbackUser; }

private:
    static unsigned __stdcall ThreadEntry(void* argument);
    unsigned ThreadBody();
    // The apartment of the calling thread, learnt without changing it.
    static int ApartmentOfCallingThread();

    std::atomic<bool> m_running{false};
    std::atomic<HANDLE> m_thread{nullptr};
    unsigned m_threadId = 0;
    std::atomic<int> m_comModel{-1};
    CCritSec m_startLock;
    DSLibThreadCallback m_callback = nullptr;
    LONG_PTR m_callbackUser = 0;
};
