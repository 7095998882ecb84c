/*
 * Implements the state, clock, graph membership and pin lookup that filters share. State changes
 * walk the pins from GetPin under m_lock and call Active, Run or Inactive on the connected ones,
 * and m_state is updated after the walk. The graph and its event sink are set by JoinFilterGraph,
 * and NotifyEvent sends events to that sink without taking the lock. Several methods take m_lock
 * again through Pause or State, so it has to be reentrant.
 */
#include "DShowFilter.h"

#include "DShowEnumerators.h"
#include "DShowPins.h"

#include <cwchar>
#include <vector>

CBaseFilter::CBaseFilter(LPCWSTR name, IUnknown* outer, CCritSec& lock, REFCLSID clsid)
    : CUnknown(outer), m_lock(lock), m_clsid(clsid), m_name(name ? name : L"")
{
}

CBaseFilter::~CBaseFilter() = default;

HRESULT STDMETHODCALLTYPE CBaseFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // IBaseFilter derives from IMediaFilter, which derives from IPersist, so one pointer answers
    // all three.
    if (riid == IID_IBaseFilter || riid == IID_IMediaFilter || riid == IID_IPersist)
        return GetInterface(static_cast<IBaseFilter*>(this), ppv);
    // The interface stays hidden while the flags are zero, the default; a derived filter exposes
    // it by overriding GetMiscFlags.
    if (riid == IID_IAMFilterMiscFlags && GetMiscFlags() != 0)
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CBaseFilter::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = m_clsid;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::Stop()
{
    CAutoLock lock(m_lock);
    HRESULT result = S_OK;
    if (m_state != State_Stopped) {
        for (int i = 0; i < GetPinCount(); ++i) {
            CBasePin* pin = GetPin(i);
            if (pin && pin->IsConnected()) {
                const HRESULT hr = pin->Inactive();
                // A failing pin does not end the loop, because the other pins must still be
                // stopped. The first failure is the one returned.
                if (FAILED(hr) && SUCCEEDED(result))
                    result = hr;
            }
        }
    }
    m_state = State_Stopped;
    return result;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::Pause()
{
    CAutoLock lock(m_lock);
    // Pins are activated only on the way up from stopped; going from running to paused changes
    // just the state.
    if (m_state == State_Stopped) {
        for (int i = 0; i < GetPinCount(); ++i) {
            CBasePin* pin = GetPin(i);
            if (pin && pin->IsConnected()) {
                const HRESULT hr = pin->Active();
                if (FAILED(hr))
                    return hr;
            }
        }
    }
    m_state = State_Paused;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::Run(REFERENCE_TIME start)
{
    CAutoLock lock(m_lock);
    if (m_state == State_Stopped) {
        // Run may come straight from stopped, so the pins are activated first. Pause locks m_lock
        // a second time on this thread.
        const HRESULT hr = Pause();
        if (FAILED(hr))
            return hr;
    }
    m_startTime = start;
    // A repeated Run while running stores the new start time without calling the pins again.
    if (m_state != State_Running) {
        for (int i = 0; i < GetPinCount(); ++i) {
            CBasePin* pin = GetPin(i);
            if (pin && pin->IsConnected()) {
                const HRESULT hr = pin->Run(start);
                if (FAILED(hr))
                    return hr;
            }
        }
    }
    m_state = State_Running;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::GetState(DWORD, FILTER_STATE* state)
{
    if (!state)
        return E_POINTER;
    *state = State();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::SetSyncSource(IReferenceClock* clock)
{
    CAutoLock lock(m_lock);
    m_clock = clock;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::GetSyncSource(IReferenceClock** clock)
{
    if (!clock)
        return E_POINTER;
    CAutoLock lock(m_lock);
    *clock = m_clock.Get();
    // No clock is a valid answer: the caller gets null with S_OK. Otherwise the reference taken
    // here is the caller's.
    if (*clock)
        (*clock)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::EnumPins(IEnumPins** pins)
{
    // The pins are collected under the lock and the enumerator is built after it is released. Pins
    // added later do not show up in it.
    std::vector<ComPtr<IPin>> snapshot;
    {
        CAutoLock lock(m_lock);
        for (int i = 0; i < GetPinCount(); ++i)
            if (CBasePin* pin = GetPin(i))
                snapshot.emplace_back(pin);
    }
    return CEnumPins::Make(std::move(snapshot), 0, pins);
}

HRESULT STDMETHODCALLTYPE CBaseFilter::FindPin(LPCWSTR id, IPin** pin)
{
    if (!id || !pin)
        return E_POINTER;
    *pin = nullptr;
    CAutoLock lock(m_lock);
    for (int i = 0; i < GetPinCount(); ++i) {
        CBasePin* candidate = GetPin(i);
        // The pin's name serves as its id, compared exactly and with case. The first match is
        // returned with a new reference.
        if (candidate && candidate->Name() == id)
            return GetInterface(candidate, reinterpret_cast<void**>(pin));
    }
    return VFW_E_NOT_FOUND;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::QueryFilterInfo(FILTER_INFO* info)
{
    if (!info)
        return E_POINTER;
    CAutoLock lock(m_lock);
    const size_t capacity = sizeof(info->achName) / sizeof(info->achName[0]);
    // wcsncpy writes no terminator when the name fills the space, so the last element is set by
    // hand. The array holds 128 characters, so a name of 200 is cut to its first 127.
    wcsncpy(info->achName, m_name.c_str(), capacity - 1);
    info->achName[capacity - 1] = L'\0';
    info->pGraph = m_graph;
    // The caller releases the graph pointer it gets in the structure.
    if (m_graph)
        m_graph->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name)
{
    CAutoLock lock(m_lock);
    m_graph = graph;
    // Cleared first, so a null graph (leaving) or a graph without an event sink makes NotifyEvent
    // return E_FAIL.
    m_eventSink = nullptr;
    if (graph) {
        IMediaEventSink* sink = nullptr;
        if (SUCCEEDED(graph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&sink)))) {
            // The graph outlives its filters' membership: keep the sink without a reference.
            m_eventSink = sink;
            sink->Release();
        }
    }
    m_name = name ? name : L"";
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::QueryVendorInfo(LPWSTR*)
{
    return E_NOTIMPL;
}

ULONG STDMETHODCALLTYPE CBaseFilter::GetMiscFlags()
{
    return 0;
}

HRESULT CBaseFilter::NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2)
{
    // No filter lock: streaming threads notify while a state change holds it.
    IMediaEventSink* sink = m_eventSink;
    if (!sink)
        return E_FAIL;
    return sink->Notify(code, param1, param2);
}

FILTER_STATE CBaseFilter::State()
{
    CAutoLock lock(m_lock);
    return m_state;
}
