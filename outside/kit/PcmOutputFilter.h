// A transform filter that delivers integer PCM on its own: the PCM it makes of
// its input is cut into output samples of a tenth of a second at most, timed
// from the stream's first input sample by the frames delivered before. A
// stop or a flush ends the stream; the next sample starts a new one.
#pragma once

#include "DShowTransform.h"
#include "PcmFormat.h"

#include <string>

class CPcmOutputFilter : public CTransformFilter
{
public:
    CPcmOutputFilter(LPCWSTR name, IUnknown* outer, REFCLSID clsid);

    HRESULT STDMETHODCALLTYPE Pause() override;

    HRESULT DecideBufferSize(const AM_MEDIA_TYPE& output, IMemAllocator* allocator,
                             ALLOCATOR_PROPERTIES* request) override;
    // Not used: samples go through ReceiveSample.
    HRESULT Transform(IMediaSample* input, IMediaSample* output) final;

protected:
    // Under the stream lock: the stream ended by a stop or a flush.
    virtual void ResetStream() = 0;
    // Under the stream lock: a stream begins at its first sample unless one is open.
    virtual HRESULT StartIfNeeded(IMediaSample* first) = 0;
    // Under the stream lock: the PCM of a sample's bytes is appended.
    virtual HRESULT ProcessSample(const BYTE* data, size_t size, std::string& output) = 0;
    // Under the stream lock, at the end of a stream: whether one is open,
    // what it still holds, and its end (by default as a stop's).
    virtual bool StreamOpen() const = 0;
    virtual HRESULT DrainStream(std::string& output) = 0;
    virtual void StreamEnded() { ResetStream(); }
    void FlushEnded() override;

    HRESULT ReceiveSample(IMediaSample* input) final;
    HRESULT EndOfStreamReached() final;

    // Under the stream lock: output of the format from the first input
    // sample's start time (0 without one).
    void StartOutput(const PcmFormat& format, IMediaSample* first);
    HRESULT DeliverOutput(const std::string& bytes);

    CCritSec m_streamLock;

private:
    PcmFormat m_output;
    REFERENCE_TIME m_streamStart = 0;
    LONGLONG m_framesOut = 0;
};
