/*
 * Implements a PCM source and a renderer that count what passes through them. The source has one
 * output pin, a Stream, whose FillBuffer makes the samples and also raises the filter's delivered
 * counter. The Stream restarts its own numbering with each streaming thread, while the counters of
 * both filters go on over several runs. The counters are atomic because tests read them while the
 * graph is streaming.
 */
#include "TestFilters.h"

// {6E1C2A57-3F21-4E55-9C5B-1A2B3C4D5E61}
static const CLSID kClsidCountingSource = {
    0x6E1C2A57, 0x3F21, 0x4E55, {0x9C, 0x5B, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x61}};
// {6E1C2A57-3F21-4E55-9C5B-1A2B3C4D5E62}
static const CLSID kClsidCountingRenderer = {
    0x6E1C2A57, 0x3F21, 0x4E55, {0x9C, 0x5B, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x62}};

CMediaType MakePcmType()
{
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.wBitsPerSample = 16;
    // One frame is 2 channels of 2 bytes, so 4 bytes, the same as lSampleSize.
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 44100 * 4;
    CMediaType type;
    type.majortype = MEDIATYPE_Audio;
    type.subtype = MEDIASUBTYPE_PCM;
    type.bFixedSizeSamples = TRUE;
    type.lSampleSize = 4;
    type.SetFormat(FORMAT_WaveFormatEx, &format, sizeof(format));
    return type;
}

class CCountingSource::Stream : public CSourceStream
{
public:
    Stream(CCountingSource* source, long samples, long failAt)
        : CSourceStream(source, source->m_filterLock, L"Out"), m_source(source), m_samples(samples), m_failAt(failAt)
    {
    }

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override
    {
        return type.majortype == MEDIATYPE_Audio && type.subtype == MEDIASUBTYPE_PCM ? S_OK : S_FALSE;
    }

    HRESULT GetMediaType(int position, CMediaType& type) override
    {
        // Only position 0 holds a type; the success code VFW_S_NO_MORE_ITEMS ends the enumeration.
        if (position != 0)
            return VFW_S_NO_MORE_ITEMS;
        type = MakePcmType();
        return S_OK;
    }

protected:
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        request->cBuffers = 4;
        request->cbBuffer = kBufferSize;
        ALLOCATOR_PROPERTIES actual = {};
        const HRESULT hr = allocator->SetProperties(request, &actual);
        if (FAILED(hr))
            return hr;
        // The allocator may grant other sizes than requested, and FillBuffer writes kBufferSize
        // bytes without looking at the real size.
        return actual.cbBuffer >= kBufferSize ? S_OK : E_FAIL;
    }

    HRESULT OnThreadStart() override
    {
        m_next = 0;
        return S_OK;
    }

    HRESULT FillBuffer(IMediaSample* sample) override
    {
        // S_FALSE ends the stream. This test comes first, so a source of 3 samples with failAt 3
        // ends normally. A failAt of -1 cannot match, since m_next starts at 0.
        if (m_samples >= 0 && m_next >= m_samples)
            return S_FALSE;
        if (m_next == m_failAt)
            return E_FAIL;
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        // Neighbouring samples differ by one in each byte: sample 2 begins 2, 3, 4, and the values
        // wrap after 255.
        for (long i = 0; i < kBufferSize; ++i)
            data[i] = static_cast<BYTE>(m_next + i);
        sample->SetActualDataLength(kBufferSize);
        // Times are in units of 100 ns, so a sample covers 1 ms: sample 3 runs from 30000 to
        // 40000. This is much shorter than the playing time of its 4096 bytes, about 23 ms.
        REFERENCE_TIME start = m_next * 10000LL, stop = start + 10000;
        sample->SetTime(&start, &stop);
        ++m_next;
        ++m_source->m_delivered;
        return S_OK;
    }

private:
    CCountingSource* m_source;
    long m_samples;
    long m_failAt;
    long m_next = 0;
};

CCountingSource::CCountingSource(long samples, long failAt)
    : CBaseFilter(L"Counting Source", nullptr, m_filterLock, kClsidCountingSource),
      m_stream(std::make_unique<Stream>(this, samples, failAt))
{
}

CBasePin* CCountingSource::GetPin(int index)
{
    return index == 0 ? m_stream.get() : nullptr;
}

CCountingRenderer::CCountingRenderer() : CBaseRenderer(L"Counting Renderer", nullptr, kClsidCountingRenderer)
{
}

HRESULT CCountingRenderer::CheckMediaType(const AM_MEDIA_TYPE& type)
{
    // Wider than the source's own check: the subtype does not matter, but video is refused.
    return type.majortype == MEDIATYPE_Audio ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CCountingRenderer::RenderSample(IMediaSample* sample)
{
    m_bytes += sample->GetActualDataLength();
    ++m_samples;
    return S_OK;
}
