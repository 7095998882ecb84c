// A sink filter with one input pin. It counts as a renderer for the graph
// (IAMFilterMiscFlags), so the graph waits for its EC_COMPLETE, which it
// sends once the stream has ended while the filter runs.
#pragma once

#include "DShowFilter.h"
#include "DShowPins.h"

#include <memory>

class CBaseRenderer : public CBaseFilter
{
public:
    CBaseRenderer(LPCWSTR name, IUnknown* outer, REFCLSID clsid, LPCWSTR pinName = L"In");
    ~CBaseRenderer() override;

    ULONG STDMETHODCALLTYPE GetMiscFlags() override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int index) override;

protected:
    // Whether the input pin takes this type.
    virtual HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) = 0;
    // One sample on the streaming thread.
    virtual HRESULT RenderSample(IMediaSample* sample) = 0;

private:
    class InputPin;
    void OnEndOfStream();
    // Under the filter lock: whether EC_COMPLETE is to be sent now (marks it sent).
    bool CompleteIsDue();
    // Outside the filter lock.
    void SendComplete();

    CCritSec m_filterLock;
    std::unique_ptr<InputPin> m_pin;
    bool m_endOfStream = false;
    bool m_completeSent = false;
};
