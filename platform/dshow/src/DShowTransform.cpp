/*
 * Implements a filter with one input and one output pin that turns each incoming sample into a new
 * output sample. A sample enters at the input pin, passes the base pin's checks and reaches
 * ReceiveSample, which takes an output buffer, lets Transform fill it and delivers it downstream.
 * End of stream, flushes and segments travel the same way to the output's peer. The output's types
 * derive from the input's, so the input must be connected before the output can offer or accept a
 * type.
 */
#include "DShowTransform.h"

#include "DShowSeekingPassThrough.h"

class CTransformFilter::InputPin : public CBaseInputPin
{
public:
    InputPin(CTransformFilter* filter, CCritSec& lock) : CBaseInputPin(filter, lock, L"In"), m_transform(filter) {}

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override { return m_transform->CheckInputType(type); }

    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    CTransformFilter* m_transform;
};

// Seeking goes to the pin upstream of the input.
class CTransformFilter::OutputPin : public CBaseOutputPin, public CSeekingPassThrough
{
public:
    OutputPin(CTransformFilter* filter, CCritSec& lock, InputPin& input)
        : CBaseOutputPin(filter, lock, L"Out"), CSeekingPassThrough(input), m_transform(filter)
    {
    }

    // Both bases carry IUnknown's methods. Sending all three to CBaseOutputPin gives the pin one
    // identity and one reference count, whichever interface a caller holds.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        return CBaseOutputPin::QueryInterface(riid, ppv);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return CBaseOutputPin::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return CBaseOutputPin::Release(); }

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override
    {
        if (!m_transform->m_input->IsConnected())
            return VFW_E_NOT_CONNECTED;
        // The first offer that matches decides, and later offers are not tried. GetOutputType must
        // end its list with something other than S_OK, or a type without a match would keep this
        // loop running.
        for (int position = 0;; ++position) {
            CMediaType offered;
            if (GetMediaType(position, offered) != S_OK)
                return VFW_E_TYPE_NOT_ACCEPTED;
            if (MediaTypeMatchesPattern(type, offered) && type.majortype == offered.majortype &&
                type.subtype == offered.subtype)
                return m_transform->CheckOutputType(m_transform->InputType(), type);
        }
    }

    HRESULT GetMediaType(int position, CMediaType& type) override
    {
        if (!m_transform->m_input->IsConnected())
            return VFW_S_NO_MORE_ITEMS;
        return m_transform->GetOutputType(m_transform->InputType(), position, type);
    }

protected:
    HRESULT QueryPinInterface(REFIID riid, void** ppv) override
    {
        // The cast selects the IMediaSeeking base, as its address differs from the pin's own.
        if (riid == IID_IMediaSeeking)
            return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
        return CBaseOutputPin::QueryPinInterface(riid, ppv);
    }
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        return m_transform->DecideBufferSize(ConnectedType(), allocator, request);
    }

private:
    CTransformFilter* m_transform;
};

HRESULT STDMETHODCALLTYPE CTransformFilter::InputPin::Receive(IMediaSample* sample)
{
    const HRESULT hr = CBaseInputPin::Receive(sample);
    // S_FALSE, the usual answer of a flushing pin, stops the sample here too and goes back
    // upstream unchanged.
    if (hr != S_OK)
        return hr;
    return m_transform->ReceiveSample(sample);
}

HRESULT STDMETHODCALLTYPE CTransformFilter::InputPin::EndOfStream()
{
    CBaseInputPin::EndOfStream();
    // The filter is told first, so that it can still send samples ahead of the end. If it fails,
    // the end is delivered all the same and the failure is returned afterwards.
    const HRESULT hr = m_transform->EndOfStreamReached();
    OutputPin& output = *m_transform->m_output;
    const HRESULT delivered = output.IsConnected() ? output.DeliverEndOfStream() : S_OK;
    return FAILED(hr) ? hr : delivered;
}

HRESULT STDMETHODCALLTYPE CTransformFilter::InputPin::BeginFlush()
{
    CBaseInputPin::BeginFlush();
    IPin* peer = m_transform->m_output->Peer();
    return peer ? peer->BeginFlush() : S_OK;
}

HRESULT STDMETHODCALLTYPE CTransformFilter::InputPin::EndFlush()
{
    CBaseInputPin::EndFlush();
    // The filter hears of the end while the peer is still flushing, before new samples can flow
    // downstream.
    m_transform->FlushEnded();
    IPin* peer = m_transform->m_output->Peer();
    return peer ? peer->EndFlush() : S_OK;
}

HRESULT STDMETHODCALLTYPE CTransformFilter::InputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    IPin* peer = m_transform->m_output->Peer();
    return peer ? peer->NewSegment(start, stop, rate) : S_OK;
}

// The output pin keeps a path to the input pin, so the input must exist first. The class has to
// declare m_input before m_output, because members are initialised in the order of declaration.
CTransformFilter::CTransformFilter(LPCWSTR name, IUnknown* outer, REFCLSID clsid)
    : CBaseFilter(name, outer, m_filterLock, clsid),
      m_input(std::make_unique<InputPin>(this, m_filterLock)),
      m_output(std::make_unique<OutputPin>(this, m_filterLock, *m_input))
{
}

CTransformFilter::~CTransformFilter() = default;

CBasePin* CTransformFilter::GetPin(int index)
{
    if (index == 0)
        return m_input.get();
    if (index == 1)
        return m_output.get();
    return nullptr;
}

const CMediaType& CTransformFilter::InputType() const
{
    return m_input->ConnectedType();
}

const CMediaType& CTransformFilter::OutputType() const
{
    return m_output->ConnectedType();
}

HRESULT CTransformFilter::ReceiveSample(IMediaSample* sample)
{
    // An unconnected output is no error: the sample is dropped and upstream carries on.
    if (!OutputConnected())
        return S_OK;
    ComPtr<IMediaSample> delivered;
    HRESULT hr = GetDeliveryBuffer(delivered.Put());
    if (FAILED(hr))
        return hr;
    REFERENCE_TIME start = 0, stop = 0;
    if (SUCCEEDED(sample->GetTime(&start, &stop)))
        delivered->SetTime(&start, &stop);
    delivered->SetSyncPoint(TRUE);
    hr = Transform(sample, delivered.Get());
    // Another success code, such as S_FALSE, means there is nothing to deliver. Upstream still
    // gets S_OK, since S_FALSE would tell it to stop sending.
    if (hr != S_OK)
        return SUCCEEDED(hr) ? S_OK : hr;
    return Deliver(delivered.Get());
}

HRESULT CTransformFilter::GetDeliveryBuffer(IMediaSample** sample)
{
    return m_output->GetDeliveryBuffer(sample);
}

HRESULT CTransformFilter::Deliver(IMediaSample* sample)
{
    return m_output->Deliver(sample);
}

bool CTransformFilter::OutputConnected()
{
    return m_output->IsConnected();
}
