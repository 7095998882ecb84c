// A sink filter with one input pin. It counts as a renderer for the graph
// (IAMFilterMiscFlags), so the graph waits for its EC_COMPLETE, which it
// sends once the stream has ended while the filter runs.
#pragma once

#include "DShowFilter.h"
#include "DShowPins.h"

#include <memory>

// When a renderer sends EC_COMPLETE: once per run, while the filter runs and
// its stream has ended. It takes the filter's lock itself and notifies the
// graph outside it.
class CRendererCompletion
{
public:
    explicit CRendererCompletion(CBaseFilter& filter) : m_filter(filter) {}

    // The stream ended (on the streaming thread).
    void EndOfStream();
    // After the filter started running; a renderer without a connection has
    // no stream to wait for.
    void Running(bool connected);
    // Under the filter's lock, as the filter stops: whether the stream of the
    // run that stops reached its end.
    bool Stopped();

private:
    void Notify(bool ended);

    CBaseFilter& m_filter;
    bool m_endOfStream = false;
    bool m_sent = false;
};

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
    CCritSec m_filterLock;
    std::unique_ptr<InputPin> m_pin;
    CRendererCompletion m_completion{*this};
};
