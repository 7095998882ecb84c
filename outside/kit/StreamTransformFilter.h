// A transform filter that runs one codec stream at a time: a stop or a flush
// drops the stream, the first sample after starts the next, the end of the
// input drains it. Samples go through ProcessSample, not Transform. A failure
// is reported to the graph with EC_ERRORABORT, once until the next stream,
// unless it came from delivering downstream, whose filters report their own.
#pragma once

#include "DShowTransform.h"

class CStreamTransformFilter : public CTransformFilter
{
public:
    using CTransformFilter::CTransformFilter;

    HRESULT STDMETHODCALLTYPE Pause() override;

    // Not used: samples go through ProcessSample.
    HRESULT Transform(IMediaSample* input, IMediaSample* output) final;

protected:
    // Under the stream lock. Processing and draining run with the output
    // connected and may throw std::bad_alloc.
    virtual HRESULT ProcessSample(IMediaSample* input) = 0;
    // The input ended while a stream runs.
    virtual HRESULT DrainStream() = 0;
    virtual bool StreamRunning() const = 0;
    virtual void DropStream() = 0;

    // A result of delivering downstream: a failure there is not reported again.
    HRESULT FromDownstream(HRESULT hr);

    HRESULT ReceiveSample(IMediaSample* input) final;
    HRESULT EndOfStreamReached() final;
    void FlushEnded() override;

private:
    void ReportFailure(HRESULT hr);

    CCritSec m_streamLock;
    bool m_deliveryFailed = false;
    bool m_reported = false;
};
