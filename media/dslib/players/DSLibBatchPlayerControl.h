// The batch player's playback controls: run, stop, pause and positions over
// the whole segment list; rate, time format and the notification window are
// the universal player's. What makes no sense for a list answers E_NOTIMPL.
#pragma once

#include "DSLibBaseControls.h"
#include "DSLibBaseObject.h"

class CDSLibBatchPlayer;

class CDSLibBatchPlayerControl : public CDSLibBaseObject, public IDSLibBaseControls
{
public:
    // The player owns the control.
    explicit CDSLibBatchPlayerControl(CDSLibBatchPlayer* player);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE Run() override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE StopWhenReady() override;
    // Stops; the event is not sent.
    HRESULT STDMETHODCALLTYPE StopAndNotify(LONG eventCode, LONG param1, LONG param2) override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    // The player's state: -1 before the first play, 0 stopped, 1 paused, 2 playing.
    HRESULT STDMETHODCALLTYPE GetState(OAFilterState* state) override;
    // Timeline positions.
    HRESULT STDMETHODCALLTYPE GetCurrentPosition(LONGLONG* position) override;
    HRESULT STDMETHODCALLTYPE SetPosition(LONGLONG position) override;
    HRESULT STDMETHODCALLTYPE SetStopPosition(LONGLONG stop) override;
    HRESULT STDMETHODCALLTYPE SetPositions(LONGLONG position, LONGLONG stop) override;
    HRESULT STDMETHODCALLTYPE SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instanceData) override;
    HRESULT STDMETHODCALLTYPE Reserved(LONG, LONG, LONG) override;
    HRESULT STDMETHODCALLTYPE WaitForCompletion(LONG* eventCode, LONG timeoutMs) override;
    HRESULT STDMETHODCALLTYPE SetStopFlag() override;
    HRESULT STDMETHODCALLTYPE SetRate(double rate) override;
    HRESULT STDMETHODCALLTYPE GetRate(double* rate) override;
    HRESULT STDMETHODCALLTYPE RemoveClock() override;
    HRESULT STDMETHODCALLTYPE SetTimeFormat(const GUID* format) override;
    HRESULT STDMETHODCALLTYPE GetTimeFormat(GUID* format) override;
    // The length of the whole timeline (0 when it cannot be had).
    HRESULT STDMETHODCALLTYPE GetDuration(LONGLONG* duration) override;

private:
    // The universal player's controls, or null.
    IDSLibBaseControls* FileControls() const;

    CDSLibBatchPlayer* m_player;
};
