// A player's playback controls in one interface: run, stop, pause, state,
// positions, notification window, completion, rate, clock, time format and
// duration. CDSLibBaseControls hands each to the graph's DirectShow
// interfaces and returns their result unchanged.
#pragma once

#include "DSLibBaseObject.h"
#include "DSLibGraph.h"

#include <dshow.h>

// {6D8046C8-34C7-4A88-8FF9-FC5542276E0B}
inline constexpr IID IID_IDSLibBaseControls = {
    0x6D8046C8, 0x34C7, 0x4A88, {0x8F, 0xF9, 0xFC, 0x55, 0x42, 0x27, 0x6E, 0x0B}};

// Positions and durations are in the graph's time format (100 ns units
// unless a caller changes it).
struct IDSLibBaseControls : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Run() = 0;
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
    virtual HRESULT STDMETHODCALLTYPE StopWhenReady() = 0;
    // Stops, then hands the event to the graph's event sink.
    virtual HRESULT STDMETHODCALLTYPE StopAndNotify(LONG eventCode, LONG param1, LONG param2) = 0;
    virtual HRESULT STDMETHODCALLTYPE Pause() = 0;
    // Without waiting: an intermediate state's result passes through.
    virtual HRESULT STDMETHODCALLTYPE GetState(OAFilterState* state) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPosition(LONGLONG* position) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPosition(LONGLONG position) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetStopPosition(LONGLONG stop) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPositions(LONGLONG position, LONGLONG stop) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instanceData) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved(LONG, LONG, LONG) = 0;
    // E_ABORT when the time-out passed first.
    virtual HRESULT STDMETHODCALLTYPE WaitForCompletion(LONG* eventCode, LONG timeoutMs) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetStopFlag() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetRate(double rate) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRate(double* rate) = 0;
    // The graph runs without a reference clock.
    virtual HRESULT STDMETHODCALLTYPE RemoveClock() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTimeFormat(const GUID* format) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTimeFormat(GUID* format) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDuration(LONGLONG* duration) = 0;
};

class CDSLibBaseControls : public CDSLibBaseObject, public IDSLibBaseControls
{
public:
    // The interface's IUnknown is the owner's. The graph and the owner's
    // lock must outlive the controls; the controls never take that lock.
    CDSLibBaseControls(IUnknown* owner, CDSLibGraph* graph, CCritSec* ownerLock);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE Run() override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE StopWhenReady() override;
    HRESULT STDMETHODCALLTYPE StopAndNotify(LONG eventCode, LONG param1, LONG param2) override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE GetState(OAFilterState* state) override;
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
    HRESULT STDMETHODCALLTYPE GetDuration(LONGLONG* duration) override;

    bool IsStopFlagSet() const { return m_bStopFlag; }

private:
    IMediaControl* Control() const { return m_pGraph != nullptr ? m_pGraph->MediaControl() : nullptr; }
    IMediaSeeking* Seeking() const { return m_pGraph != nullptr ? m_pGraph->GetMediaSeeking() : nullptr; }
    HRESULT SeekTo(LONGLONG* position, DWORD positionFlags, LONGLONG* stop, DWORD stopFlags);

    CDSLibGraph* m_pGraph;
    CCritSec* m_pOwnerLock;
    bool m_bStopFlag = false;
};
