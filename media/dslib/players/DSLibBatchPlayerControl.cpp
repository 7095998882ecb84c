/*
 * Adapts the IDSLibBaseControls interface to a batch player by passing each supported call on to
 * one of two targets. Running, stopping, pausing, state and positions go to the player itself,
 * which works in timeline terms. Rate, time format reading and the notification window go to the
 * controls held in the player's m_controls, fetched through FileControls. The duration comes from
 * the player's segment list. The object keeps no playback state of its own, so each answer
 * reflects the player at the time of the call.
 */
#include "DSLibBatchPlayerControl.h"

#include "DSLibBatchPlayer.h"

// The operations take no lock of their own: the player's control lock
// serialises them, and a lock held across Stop or Seek, which wait for the
// worker, would only add a way to deadlock.
CDSLibBatchPlayerControl::CDSLibBatchPlayerControl(CDSLibBatchPlayer* player)
    : CDSLibBaseObject(nullptr), m_player(player)
{
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    // A null ppv skips this branch and is left to the base class to answer.
    if (ppv != nullptr && riid == IID_IDSLibBaseControls)
        return GetInterface(static_cast<IDSLibBaseControls*>(this), ppv);
    return CDSLibBaseObject::NonDelegatingQueryInterface(riid, ppv);
}

// Returns a borrowed pointer: the player's m_controls keeps the reference, so callers here use it
// within the call and do not release it. Null stands both for no player and for a player without
// controls, which is why the callers need only one test.
IDSLibBaseControls* CDSLibBatchPlayerControl::FileControls() const
{
    return m_player != nullptr ? m_player->m_controls.Get() : nullptr;
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::Run()
{
    return m_player != nullptr ? m_player->Play() : E_POINTER;
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::Stop()
{
    return m_player != nullptr ? m_player->Stop() : E_POINTER;
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::StopWhenReady()
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::StopAndNotify(LONG, LONG, LONG)
{
    return Stop();
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::Pause()
{
    return m_player != nullptr ? m_player->Pause() : E_POINTER;
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::GetState(OAFilterState* state)
{
    // Both pointers are tested before the write, so on E_POINTER the caller's variable keeps its
    // old value.
    if (m_player == nullptr || state == nullptr)
        return E_POINTER;
    *state = m_player->GetState();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::GetCurrentPosition(LONGLONG* position)
{
    return m_player != nullptr ? m_player->GetPosition(position) : E_POINTER;
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::SetPosition(LONGLONG position)
{
    return m_player != nullptr ? m_player->Seek(position) : E_POINTER;
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::SetStopPosition(LONGLONG)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::SetPositions(LONGLONG, LONGLONG)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instanceData)
{
    IDSLibBaseControls* controls = FileControls();
    return controls != nullptr ? controls->SetNotifyWindow(window, message, instanceData) : E_POINTER;
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::Reserved(LONG, LONG, LONG)
{
    return E_NOTIMPL;
}

// The event code argument is not written, so a caller must look at the result before reading it.
HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::WaitForCompletion(LONG*, LONG)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::SetStopFlag()
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::SetRate(double rate)
{
    IDSLibBaseControls* controls = FileControls();
    return controls != nullptr ? controls->SetRate(rate) : E_POINTER;
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::GetRate(double* rate)
{
    IDSLibBaseControls* controls = FileControls();
    // The out pointer is tested here as well, so a null rate gives E_POINTER without reaching the
    // controls.
    return controls != nullptr && rate != nullptr ? controls->GetRate(rate) : E_POINTER;
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::RemoveClock()
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::SetTimeFormat(const GUID*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::GetTimeFormat(GUID* format)
{
    IDSLibBaseControls* controls = FileControls();
    return controls != nullptr && format != nullptr ? controls->GetTimeFormat(format) : E_POINTER;
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayerControl::GetDuration(LONGLONG* duration)
{
    // The segment list is tested separately because the player can exist without one; in that case
    // duration is left unwritten.
    if (m_player == nullptr || !m_player->m_segments || duration == nullptr)
        return E_POINTER;
    LONGLONG total = 0;
    // The sum goes into a local first, so a failing call cannot leave a partial value with the
    // caller: duration becomes 0 and the failure code is still returned.
    const HRESULT hr = m_player->m_segments->GetTotalDuration(&total);
    *duration = SUCCEEDED(hr) ? total : 0;
    return hr;
}
