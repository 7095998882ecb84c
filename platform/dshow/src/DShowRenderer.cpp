/*
 * Runs a one-pin renderer and reports EC_COMPLETE when its stream has ended. Samples pass the
 * input pin's checks and go to RenderSample; the end of stream goes to the completion object,
 * which also hears of Run and Stop.
 */
#include "DShowRenderer.h"

void CRendererCompletion::EndOfStream()
{
    Notify(true);
}

void CRendererCompletion::Running(bool connected)
{
    // An unconnected pin will get no end of stream, so it counts as ended at once.
    Notify(!connected);
}

bool CRendererCompletion::Stopped()
{
    const bool reachedEnd = m_endOfStream;
    m_endOfStream = false;
    m_sent = false;
    return reachedEnd;
}

// Remembers an end that arrives while paused and sends it when the filter runs. m_sent limits the
// event to one until Stopped resets it.
void CRendererCompletion::Notify(bool ended)
{
    {
        CAutoLock lock(m_filter.FilterLock());
        const FILTER_STATE state = m_filter.State();
        if (ended && state != State_Stopped)
            m_endOfStream = true;
        if (state != State_Running || !m_endOfStream || m_sent)
            return;
        m_sent = true;
    }
    // Sent after the lock is released, so the event's receiver isn't called with it held.
    m_filter.NotifyEvent(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(&m_filter)));
}

class CBaseRenderer::InputPin : public CBaseInputPin
{
public:
    InputPin(CBaseRenderer* renderer, LPCWSTR name)
        : CBaseInputPin(renderer, renderer->m_filterLock, name), m_renderer(renderer)
    {
    }

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override { return m_renderer->CheckMediaType(type); }

    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override
    {
        const HRESULT hr = CBaseInputPin::Receive(sample);
        // S_FALSE marks a flush, so a FAILED test would let the sample through to RenderSample.
        if (hr != S_OK)
            return hr;
        return m_renderer->RenderSample(sample);
    }

    HRESULT STDMETHODCALLTYPE EndOfStream() override
    {
        const HRESULT hr = CBaseInputPin::EndOfStream();
        m_renderer->m_completion.EndOfStream();
        return hr;
    }

private:
    CBaseRenderer* m_renderer;
};

CBaseRenderer::CBaseRenderer(LPCWSTR name, IUnknown* outer, REFCLSID clsid, LPCWSTR pinName)
    : CBaseFilter(name, outer, m_filterLock, clsid), m_pin(std::make_unique<InputPin>(this, pinName))
{
}

CBaseRenderer::~CBaseRenderer() = default;

ULONG STDMETHODCALLTYPE CBaseRenderer::GetMiscFlags()
{
    return AM_FILTER_MISC_FLAGS_IS_RENDERER;
}

CBasePin* CBaseRenderer::GetPin(int index)
{
    return index == 0 ? m_pin.get() : nullptr;
}

HRESULT STDMETHODCALLTYPE CBaseRenderer::Stop()
{
    CAutoLock lock(m_lock);
    m_completion.Stopped();
    return CBaseFilter::Stop();
}

HRESULT STDMETHODCALLTYPE CBaseRenderer::Run(REFERENCE_TIME start)
{
    {
        CAutoLock lock(m_lock);
        const HRESULT hr = CBaseFilter::Run(start);
        if (FAILED(hr))
            return hr;
    }
    // Comes after the base class's Run, because Notify sends nothing unless the state is already
    // running.
    m_completion.Running(m_pin->IsConnected());
    return S_OK;
}
