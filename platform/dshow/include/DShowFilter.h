// The base of our filters: IBaseFilter with its media-filter state, the
// graph it joined and its event sink, and the renderer flags.
#pragma once

#include "DShowComPtr.h"
#include "DShowCritSec.h"
#include "DShowUnknown.h"

#include <dshow.h>

#include <atomic>
#include <string>

class CBasePin;

class CBaseFilter : public CUnknown, public IBaseFilter, public IAMFilterMiscFlags
{
public:
    // The lock guards the filter's state and is shared with its pins.
    CBaseFilter(LPCWSTR name, IUnknown* outer, CCritSec& lock, REFCLSID clsid);
    ~CBaseFilter() override;

    DSHOW_FORWARD_IUNKNOWN
    // IBaseFilter, IMediaFilter, IPersist; IAMFilterMiscFlags when GetMiscFlags is not 0.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IPersist
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;

    // IMediaFilter
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override;
    HRESULT STDMETHODCALLTYPE GetState(DWORD timeoutMs, FILTER_STATE* state) override;
    HRESULT STDMETHODCALLTYPE SetSyncSource(IReferenceClock* clock) override;
    HRESULT STDMETHODCALLTYPE GetSyncSource(IReferenceClock** clock) override;

    // IBaseFilter
    HRESULT STDMETHODCALLTYPE EnumPins(IEnumPins** pins) override;
    HRESULT STDMETHODCALLTYPE FindPin(LPCWSTR id, IPin** pin) override;
    HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO* info) override;
    HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
    HRESULT STDMETHODCALLTYPE QueryVendorInfo(LPWSTR* info) override;

    // IAMFilterMiscFlags: 0 here; renderers answer AM_FILTER_MISC_FLAGS_IS_RENDERER.
    ULONG STDMETHODCALLTYPE GetMiscFlags() override;

    virtual int GetPinCount() = 0;
    virtual CBasePin* GetPin(int index) = 0;

    // Sends an event to the graph's event sink; E_FAIL outside a graph.
    HRESULT NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2);

    FILTER_STATE State();
    CCritSec& FilterLock() { return m_lock; }

protected:
    CCritSec& m_lock;
    FILTER_STATE m_state = State_Stopped;
    REFERENCE_TIME m_startTime = 0;
    ComPtr<IReferenceClock> m_clock;

private:
    CLSID m_clsid;
    std::wstring m_name;
    // Neither holds a reference: the graph owns the filter.
    IFilterGraph* m_graph = nullptr;
    std::atomic<IMediaEventSink*> m_eventSink{nullptr};
};
