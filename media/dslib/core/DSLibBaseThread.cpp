#include "DSLibBaseThread.h"

#include "KorComInitGuard.h"

#include <process.h>

CDSLibBaseThread::~CDSLibBaseThread()
{
    JoinThread();
}

HRESULT CDSLibBaseThread::OnThreadEnd(HRESULT)
{
    return 1;
}

HRESULT CDSLibBaseThread::OnThreadStart()
{
    return 1;
}

HRESULT CDSLibBaseThread::Resume()
{
    HANDLE thread = m_thread;
    if (!thread)
        return E_FAIL;
    return ResumeThread(thread) == static_cast<DWORD>(-1) ? E_FAIL : S_OK;
}

HRESULT CDSLibBaseThread::SetThreadCallback(DSLibThreadCallback callback, LONG_PTR user)
{
    if (!callback)
        return E_POINTER;
    m_callback = nullptr;
    m_callbackUser = 0;
    m_callbackUser = user;
    m_callback = callback;
    return S_OK;
}

HRESULT CDSLibBaseThread::WaitThread(DWORD)
{
    return S_FALSE;
}

int CDSLibBaseThread::ApartmentOfCallingThread()
{
    // The record ends here, on this thread, so the caller's COM state stays
    // as it was: an initialisation kept for the object's life could only be
    // ended on another thread, the one that destroys the object.
    KorComInitGuard probe(COINIT_APARTMENTTHREADED);
    return probe.Model();
}

LONG CDSLibBaseThread::StartThread()
{
    CAutoLock lock(m_startLock);
    if (IsThreadRunning())
        return 0;
    if (m_comModel == -1)
        m_comModel = ApartmentOfCallingThread();

    m_running = true;
    const uintptr_t handle = _beginthreadex(nullptr, 0, &CDSLibBaseThread::ThreadEntry, this, CREATE_SUSPENDED,
                                            &m_threadId);
    if (!handle) {
        m_running = false;
        return 0;
    }
    m_thread = reinterpret_cast<HANDLE>(handle);
    if (FAILED(Resume())) {
        // The suspended thread has run none of our code; it must not stay
        // behind holding this object.
        HANDLE thread = m_thread.exchange(nullptr);
        TerminateThread(thread, static_cast<DWORD>(E_FAIL));
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        m_running = false;
        return 0;
    }
    return 1;
}

LONG CDSLibBaseThread::IsThreadRunning()
{
    if (!m_thread)
        return 0;
    if (m_running)
        return 1;
    JoinThread();
    return 0;
}

void CDSLibBaseThread::JoinThread()
{
    HANDLE thread = m_thread.exchange(nullptr);
    if (!thread)
        return;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

unsigned __stdcall CDSLibBaseThread::ThreadEntry(void* argument)
{
    return static_cast<CDSLibBaseThread*>(argument)->ThreadBody();
}

unsigned CDSLibBaseThread::ThreadBody()
{
    // Initialised and ended on this thread.
    KorComInitGuard com(m_comModel);
    HRESULT result = OnThreadStart();
    if (result >= 0)
        result = OnThreadEnd(Run());
    m_running = false;
    return static_cast<unsigned>(result);
}
