#include "PcmTransformFilter.h"

#include <algorithm>
#include <cstring>

namespace {

const LONGLONG kUnitsPerSecond = 10000000;

}  // namespace

CPcmTransformFilter::CPcmTransformFilter(LPCWSTR name, IUnknown* outer, REFCLSID clsid)
    : CTransformFilter(name, outer, clsid)
{
}

HRESULT STDMETHODCALLTYPE CPcmTransformFilter::Pause()
{
    {
        CAutoLock lock(m_lock);
        if (m_state == State_Stopped) {
            CAutoLock stream(m_streamLock);
            m_started = false;
        }
    }
    return CTransformFilter::Pause();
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

HRESULT CPcmTransformFilter::DecideBufferSize(const AM_MEDIA_TYPE& output, IMemAllocator* allocator,
                                              ALLOCATOR_PROPERTIES* request)
{
    PcmFormat format;
    if (!PcmFormatOf(output, format))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // A tenth of a second per buffer.
    const long block = format.BlockAlign();
    request->cbBuffer = std::max(request->cbBuffer, std::max<long>(1, format.sampleRate / 10) * block);
    request->cBuffers = std::max<long>(request->cBuffers, 4);
    ALLOCATOR_PROPERTIES actual = {};
    const HRESULT hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cbBuffer < block ? E_FAIL : S_OK;
}

HRESULT CPcmTransformFilter::Transform(IMediaSample*, IMediaSample*)
{
    return E_NOTIMPL;
}

HRESULT CPcmTransformFilter::StartIfNeeded(IMediaSample* first)
{
    if (m_started)
        return S_OK;
    if (!PcmFormatOf(InputType(), m_input) || !PcmFormatOf(OutputType(), m_output))
        return VFW_E_NOT_CONNECTED;
    const HRESULT hr = StartStream(m_input, m_output);
    if (FAILED(hr))
        return hr;
    REFERENCE_TIME stop = 0;
    if (FAILED(first->GetTime(&m_streamStart, &stop)))
        m_streamStart = 0;
    m_partialFrame.clear();
    m_framesOut = 0;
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

void CPcmTransformFilter::FlushEnded()
{
    CAutoLock lock(m_streamLock);
    m_started = false;
}

HRESULT CPcmTransformFilter::DeliverOutput(const std::string& bytes)
{
    const size_t block = m_output.BlockAlign();
    for (size_t offset = 0; offset < bytes.size();) {
        ComPtr<IMediaSample> sample;
        HRESULT hr = GetDeliveryBuffer(sample.Put());
        if (FAILED(hr))
            return hr;
        BYTE* data = nullptr;
        hr = sample->GetPointer(&data);
        if (FAILED(hr))
            return hr;
        const size_t room = static_cast<size_t>(sample->GetSize()) / block * block;
        if (room == 0)
            return VFW_E_BUFFER_OVERFLOW;
        const size_t size = std::min(room, bytes.size() - offset);
        std::memcpy(data, bytes.data() + offset, size);
        sample->SetActualDataLength(static_cast<long>(size));
        const LONGLONG frames = static_cast<LONGLONG>(size / block);
        REFERENCE_TIME start = m_streamStart + m_framesOut * kUnitsPerSecond / m_output.sampleRate;
        REFERENCE_TIME stop = m_streamStart + (m_framesOut + frames) * kUnitsPerSecond / m_output.sampleRate;
        sample->SetTime(&start, &stop);
        sample->SetSyncPoint(TRUE);
        m_framesOut += frames;
        offset += size;
        hr = Deliver(sample.Get());
        if (hr != S_OK)
            return hr;
    }
    return S_OK;
}
