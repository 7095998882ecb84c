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
    void FlushEnded() override;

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
