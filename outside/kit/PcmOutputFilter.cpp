/*
 * Base for filters whose PCM output need not match their input sample by sample. ReceiveSample
 * starts the stream if needed, has the derived class turn the input into bytes, and DeliverOutput
 * cuts these into timed samples. At the end of the stream DrainStream supplies the rest.
 * m_streamLock guards the stream state in all of these.
 */
#include "PcmOutputFilter.h"

#include "AllocatorRequest.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

const LONGLONG kUnitsPerSecond = 10000000;

}  // namespace

CPcmOutputFilter::CPcmOutputFilter(LPCWSTR name, IUnknown* outer, REFCLSID clsid) : CTransformFilter(name, outer, clsid)
{
}

HRESULT STDMETHODCALLTYPE CPcmOutputFilter::Pause()
{
    {
        CAutoLock lock(m_lock);
        // Only a start from stopped resets; pausing a running graph keeps the stream. m_lock is
        // taken before m_streamLock, and both are released before the base class pauses.
        if (m_state == State_Stopped) {
            CAutoLock stream(m_streamLock);
            ResetStream();
        }
    }
    return CTransformFilter::Pause();
}

HRESULT CPcmOutputFilter::ReceiveSample(IMediaSample* input)
{
    if (!OutputConnected())
        return S_OK;
    CAutoLock lock(m_streamLock);
    std::string out;
    HRESULT hr;
    try {
        hr = StartIfNeeded(input);
        if (FAILED(hr))
            return hr;
        BYTE* data = nullptr;
        hr = input->GetPointer(&data);
        if (FAILED(hr))
            return hr;
        const long size = input->GetActualDataLength();
        if (size <= 0)
            return S_OK;
        hr = ProcessSample(data, static_cast<size_t>(size), out);
    } catch (const std::bad_alloc&) {
        // Allocation failures become a result code here, so that no exception crosses the COM
        // call.
        return E_OUTOFMEMORY;
    }
    return FAILED(hr) ? hr : DeliverOutput(out);
}

HRESULT CPcmOutputFilter::EndOfStreamReached()
{
    CAutoLock lock(m_streamLock);
    if (!StreamOpen() || !OutputConnected())
        return S_OK;
    std::string out;
    HRESULT hr;
    // A failure to drain or deliver still reaches StreamEnded below, so the finished stream does
    // not stay open.
    try {
        hr = DrainStream(out);
    } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
    }
    if (SUCCEEDED(hr))
        hr = DeliverOutput(out);
    // The next run starts a new stream.
    StreamEnded();
    return hr;
}

void CPcmOutputFilter::FlushEnded()
{
    CAutoLock lock(m_streamLock);
    ResetStream();
}

HRESULT CPcmOutputFilter::DecideBufferSize(const AM_MEDIA_TYPE& output, IMemAllocator* allocator,
                                           ALLOCATOR_PROPERTIES* request)
{
    PcmFormat format;
    if (!PcmFormatOf(output, format))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // A tenth of a second per buffer.
    const long block = format.BlockAlign();
    // At 48000 Hz in 16-bit stereo this is 4800 frames of 4 bytes, 19200 bytes; the minimum of 1
    // keeps rates below 10 Hz from asking for nothing.
    return RequestBuffers(allocator, request, std::max<long>(1, format.sampleRate / 10) * block, 4, block);
}

HRESULT CPcmOutputFilter::Transform(IMediaSample*, IMediaSample*)
{
    // ReceiveSample does the work instead, as one input may give no output sample or several.
    return E_NOTIMPL;
}

void CPcmOutputFilter::StartOutput(const PcmFormat& format, IMediaSample* first)
{
    m_output = format;
    REFERENCE_TIME stop = 0;
    // An input without a time starts the output at 0.
    if (FAILED(first->GetTime(&m_streamStart, &stop)))
        m_streamStart = 0;
    m_framesOut = 0;
}

HRESULT CPcmOutputFilter::DeliverOutput(const std::string& bytes)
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
        // Rounded down to whole frames: 100 bytes with 6-byte frames give 96.
        const size_t room = static_cast<size_t>(sample->GetSize()) / block * block;
        if (room == 0)
            return VFW_E_BUFFER_OVERFLOW;
        const size_t size = std::min(room, bytes.size() - offset);
        std::memcpy(data, bytes.data() + offset, size);
        sample->SetActualDataLength(static_cast<long>(size));
        const LONGLONG frames = static_cast<LONGLONG>(size / block);
        // Times come from the total frame count, so rounding does not add up: at 44100 Hz 1024
        // frames end at 232199 and 2048 at 464399, and each stop equals the next start.
        REFERENCE_TIME start = m_streamStart + m_framesOut * kUnitsPerSecond / m_output.sampleRate;
        REFERENCE_TIME stop = m_streamStart + (m_framesOut + frames) * kUnitsPerSecond / m_output.sampleRate;
        sample->SetTime(&start, &stop);
        sample->SetSyncPoint(TRUE);
        m_framesOut += frames;
        offset += size;
        hr = Deliver(sample.Get());
        // S_FALSE from downstream ends the loop too, and the remaining bytes are dropped.
        if (hr != S_OK)
            return hr;
    }
    return S_OK;
}
