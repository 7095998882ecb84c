/*
 * Passes playback commands to the DirectShow interfaces of a graph it does not own. Each call
 * fetches the interface it needs from the graph anew, and a missing graph or interface gives
 * E_POINTER. The position setters meet in SeekTo, which makes the one seeking call. Apart from the
 * graph, the only state that changes is a stop flag, which the class stores for its owner and does
 * not act on itself.
 */
#include "DSLibBaseControls.h"

#include "DShowComPtr.h"

CDSLibBaseControls::CDSLibBaseControls(IUnknown* owner, CDSLibGraph* graph, CCritSec* ownerLock)
    : CDSLibBaseObject(owner), m_pGraph(graph), m_pOwnerLock(ownerLock)
{
}

HRESULT STDMETHODCALLTYPE CDSLibBaseControls::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (ppv != nullptr && riid == IID_IDSLibBaseControls)
        return GetInterface(static_cast<IDSLibBaseControls*>(this), ppv);
    return CDSLibBaseObject::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CDSLibBaseControls::Run()
{
    IMediaControl* control = Control();
    return control != nullptr ? control->Run() : E_POINTER;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseControls::Stop()
{
    IMediaControl* control = Control();
    return control != nullptr ? control->Stop() : E_POINTER;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseControls::StopWhenReady()
{
    IMediaControl* control = Control();
    return control != nullptr ? control->StopWhenReady() : E_POINTER;
}

// Stops first and sends the event last, so whoever receives it finds the stop already requested.
// When the stop fails, no event is sent.
HRESULT STDMETHODCALLTYPE CDSLibBaseControls::StopAndNotify(LONG eventCode, LONG param1, LONG param2)
{
    IMediaControl* control = Control();
    if (control == nullptr)
        return E_POINTER;
    const HRESULT stopped = control->Stop();
    if (FAILED(stopped))
        return stopped;
    // Control() has returned an interface, so m_pGraph is known not to be null here.
    IFilterGraph2* graph = m_pGraph->FilterGraph2();
    if (graph == nullptr)
        return E_POINTER;
    ComPtr<IMediaEventSink> sink;
    const HRESULT hr = graph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(sink.Put()));
    if (FAILED(hr))
        return hr;
    return sink->Notify(eventCode, param1, param2);
}

HRESULT STDMETHODCALLTYPE CDSLibBaseControls::Pause()
{
    IMediaControl* control = Control();
    return control != nullptr ? control->Pause() : E_POINTER;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseControls::GetState(OAFilterState* state)
{
    IMediaControl* control = Control();
    // A time-out of 0 makes the call return at once, even while the graph is still changing state.
    return control != nullptr ? control->GetState(0, state) : E_POINTER;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseControls::GetCurrentPosition(LONGLONG* position)
{
    IMediaSeeking* seeking = Seeking();
    return seeking != nullptr ? seeking->GetCurrentPosition(position) : E_POINTER;
}

// Each half, position and stop, is a pointer with its own flags. A half that is not to move gets a
// null pointer together with AM_SEEKING_NoPositioning.
HRESULT CDSLibBaseControls::SeekTo(LONGLONG* position, DWORD positionFlags, LONGLONG* stop, DWORD stopFlags)
{
    IMediaSeeking* seeking = Seeking();
    return seeking != nullptr ? seeking->SetPositions(position, positionFlags, stop, stopFlags) : E_POINTER;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseControls::SetPosition(LONGLONG position)
{
    // The address is that of the by-value parameter, so anything written back stays out of the
    // caller's sight.
    return SeekTo(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
}

HRESULT STDMETHODCALLTYPE CDSLibBaseControls::SetStopPosition(LONGLONG stop)
{
    return SeekTo(nullptr, AM_SEEKING_NoPositioning, &stop, AM_SEEKING_AbsolutePositioning);
}

HRESULT STDMETHODCALLTYPE CDSLibBaseControls::SetPositions(LONGLONG position, LONGLONG stop)
{
    // Both ends go in one call, so the graph gets the new range as a whole rather than a new start
    // with the old stop.
    return SeekTo(&position, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning);
}

HRESULT STDMETHODCALLTYPE CDSLibBaseControls::SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instanceData)
{
    IMediaEventEx* events = m_pGraph != nullptr ? m_pGraph->MediaEventEx() : nullptr;
    return events != nullptr ? events->SetNotifyWindow(window, message, instanceData) : E_POINTER;
}

// Holds a place in the interface: removing it would shift the methods declared after it for
// callers built against the old order.
HRESULT STDMETHODCALLTYPE CDSLibBaseControls::Reserved(LONG, LONG, LONG)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseControls::WaitForCompletion(LONG* eventCode, LONG timeoutMs)
{
    IMediaEventEx* events = m_pGraph != nullptr ? m_pGraph->MediaEventEx() : nullptr;
    // Needs the control interface as well as the event interface, though only the events are used
    // for the wait.
    if (events == nullptr || Control() == nullptr)
        return E_POINTER;
    // Blocks the calling thread for up to timeoutMs. Completion does not stop the graph; that
    // takes a separate Stop.
    return events->WaitForCompletion(timeoutMs, eventCode);
}

HRESULT STDMETHODCALLTYPE CDSLibBaseControls::SetStopFlag()
{
    // Nothing in this class clears the flag again, so it stays set for the life of the object.
    m_bStopFlag = true;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseControls::SetRate(double rate)
{
    IMediaSeeking* seeking = Seeking();
    return seeking != nullptr ? seeking->SetRate(rate) : E_POINTER;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseControls::GetRate(double* rate)
{
    IMediaSeeking* seeking = Seeking();
    return seeking != nullptr ? seeking->GetRate(rate) : E_POINTER;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseControls::RemoveClock()
{
    // Serves as the test for a null graph too, which makes the next use of m_pGraph valid.
    if (Control() == nullptr)
        return E_POINTER;
    IFilterGraph2* graph = m_pGraph->FilterGraph2();
    if (graph == nullptr)
        return E_POINTER;
    ComPtr<IMediaFilter> filter;
    HRESULT hr = graph->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(filter.Put()));
    if (FAILED(hr))
        return hr;
    // A null clock tells the graph to run without one, so samples are rendered as they arrive
    // instead of at their time stamps.
    hr = filter->SetSyncSource(nullptr);
    // Other success codes are folded into S_OK, unlike in the methods that return the interface's
    // result as it is.
    return FAILED(hr) ? hr : S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseControls::SetTimeFormat(const GUID* format)
{
    IMediaSeeking* seeking = Seeking();
    return seeking != nullptr ? seeking->SetTimeFormat(format) : E_POINTER;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseControls::GetTimeFormat(GUID* format)
{
    // The pointer is tested here, so a null argument gives E_POINTER whether or not the graph can
    // seek.
    if (format == nullptr)
        return E_POINTER;
    IMediaSeeking* seeking = Seeking();
    return seeking != nullptr ? seeking->GetTimeFormat(format) : E_POINTER;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseControls::GetDuration(LONGLONG* duration)
{
    if (duration == nullptr)
        return E_POINTER;
    IMediaSeeking* seeking = Seeking();
    return seeking != nullptr ? seeking->GetDuration(duration) : E_POINTER;
}
