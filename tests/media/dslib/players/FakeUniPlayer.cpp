/*
 * Plays no media: it keeps a graph state, positions and a completion code in memory and lets a
 * test decide when playback ends. Finish stores the code and raises one event; WaitForCompletion,
 * possibly on another thread, wakes, copies the code and raises a second event that
 * WaitUntilDelivered waits for. One mutex guards the shared values, and it is not held while a
 * thread sleeps. The player part records the names it is asked to open and hands out these
 * controls in place of the real ones.
 */
#include "FakeUniPlayer.h"

// The finished event is reset by hand, so it answers every wait until a stop or a new position.
// The delivered event resets itself and lets one waiter through per signal.
FakeFileControls::FakeFileControls(IUnknown* owner)
    : CDSLibBaseControls(owner, nullptr, nullptr),
      m_finished(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_delivered(CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
}

FakeFileControls::~FakeFileControls()
{
    CloseHandle(m_finished);
    CloseHandle(m_delivered);
}

HRESULT STDMETHODCALLTYPE FakeFileControls::Run()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_state = State_Running;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeFileControls::Stop()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_state = State_Stopped;
    // Without this, the end of an earlier segment would complete the next run at once.
    ResetEvent(m_finished);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeFileControls::Pause()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_state = State_Paused;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeFileControls::GetState(OAFilterState* state)
{
    std::lock_guard<std::mutex> lock(m_lock);
    *state = m_state;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeFileControls::GetCurrentPosition(LONGLONG* position)
{
    std::lock_guard<std::mutex> lock(m_lock);
    *position = m_position;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeFileControls::SetPosition(LONGLONG position)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_position = position;
    ResetEvent(m_finished);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeFileControls::SetPositions(LONGLONG position, LONGLONG stop)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_position = position;
    m_stop = stop;
    ResetEvent(m_finished);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeFileControls::WaitForCompletion(LONG* eventCode, LONG timeoutMs)
{
    // State takes the mutex itself and releases it; the mutex is not recursive, so the lock must
    // not be held here.
    if (State() != State_Running)
        return VFW_E_WRONG_STATE;
    // A timeout of -1 converts to INFINITE.
    if (WaitForSingleObject(m_finished, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0)
        return E_ABORT;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        *eventCode = m_code;
    }
    SetEvent(m_delivered);
    return S_OK;
}

void FakeFileControls::Finish(LONG code)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The state stays running: as in a real graph, reaching the end does not stop it.
    m_position = m_stop;
    m_code = code;
    SetEvent(m_finished);
}

bool FakeFileControls::WaitUntilDelivered(DWORD limitMs)
{
    return WaitForSingleObject(m_delivered, limitMs) == WAIT_OBJECT_0;
}

void FakeFileControls::SetCurrentPosition(LONGLONG position)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_position = position;
}

OAFilterState FakeFileControls::State()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_state;
}

std::pair<LONGLONG, LONGLONG> FakeFileControls::Positions()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return {m_position, m_stop};
}

FakeUniPlayer::FakeUniPlayer() : CDSLibUniPlayer(nullptr, nullptr, nullptr, nullptr, nullptr)
{
}

FakeUniPlayer::~FakeUniPlayer() = default;

HRESULT STDMETHODCALLTYPE FakeUniPlayer::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    // Only the controls are replaced; other interfaces come from the real player.
    if (ppv != nullptr && riid == IID_IDSLibBaseControls)
        return GetInterface(static_cast<IDSLibBaseControls*>(&controls), ppv);
    return CDSLibUniPlayer::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE FakeUniPlayer::SetFileName(LPCOLESTR name, const AM_MEDIA_TYPE*)
{
    // Stopping and closing come first, so a null or failing name also leaves no file open.
    controls.Stop();
    open.clear();
    if (name == nullptr)
        return S_FALSE;
    if (failing.count(name) != 0)
        return E_FAIL;
    opened.push_back(name);
    open = name;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeUniPlayer::SetFullScreen(BOOL on, HWND)
{
    fullScreen = on;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeUniPlayer::GetFullScreen(BOOL* on)
{
    *on = fullScreen;
    return S_OK;
}
