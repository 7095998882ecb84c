#include "PcmTransformFilter.h"

#include <new>

CPcmTransformFilter::CPcmTransformFilter(LPCWSTR name, IUnknown* outer, REFCLSID clsid)
    : CPcmOutputFilter(name, outer, clsid)
{
}

HRESULT CPcmTransformFilter::CheckInputType(const AM_MEDIA_TYPE& type)
{
    PcmFormat format;
    return PcmFormatOf(type, format) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CPcmTransformFilter::GetOutputType(const AM_MEDIA_TYPE& input, int position, CMediaType& output)
{
    PcmFormat in, out;
    if (!PcmFormatOf(input, in))
        return VFW_S_NO_MORE_ITEMS;
    const HRESULT hr = OfferOutput(in, position, out);
    if (hr != S_OK)
        return hr;
    output = PcmMediaType(out);
    return S_OK;
}

HRESULT CPcmTransformFilter::CheckOutputType(const AM_MEDIA_TYPE& input, const AM_MEDIA_TYPE& output)
{
    PcmFormat in, out;
    return PcmFormatOf(input, in) && PcmFormatOf(output, out) && Converts(in, out) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CPcmTransformFilter::StartIfNeeded(IMediaSample* first)
{
    if (m_started)
        return S_OK;
    PcmFormat output;
    if (!PcmFormatOf(InputType(), m_input) || !PcmFormatOf(OutputType(), output))
        return VFW_E_NOT_CONNECTED;
    const HRESULT hr = StartStream(m_input, output);
    if (FAILED(hr))
        return hr;
    StartOutput(output, first);
    m_partialFrame.clear();
    m_started = true;
    return S_OK;
}

HRESULT CPcmTransformFilter::ReceiveSample(IMediaSample* input)
{
    if (!OutputConnected())
        return S_OK;
    CAutoLock lock(m_streamLock);
    HRESULT hr = StartIfNeeded(input);
    if (FAILED(hr))
        return hr;
    BYTE* data = nullptr;
    hr = input->GetPointer(&data);
    if (FAILED(hr))
        return hr;
    const long size = input->GetActualDataLength();
    std::string bytes;
    std::string out;
    try {
        // A frame cut between two samples is joined first.
        const size_t whole = TakeWholeFrames(m_partialFrame, data, size, m_input.BlockAlign(), bytes);
        hr = Convert(reinterpret_cast<const BYTE*>(bytes.data()), whole, out);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return FAILED(hr) ? hr : DeliverOutput(out);
}

HRESULT CPcmTransformFilter::EndOfStreamReached()
{
    CAutoLock lock(m_streamLock);
    if (!m_started || !OutputConnected())
        return S_OK;
    std::string out;
    HRESULT hr;
    try {
        hr = Drain(out);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // The next run starts a new stream.
    m_started = false;
    return FAILED(hr) ? hr : DeliverOutput(out);
}
