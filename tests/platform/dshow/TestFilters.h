// Filters built on our base classes for the tests: a PCM source that
// delivers a set number of samples from its own thread, and a renderer that
// counts what it receives.
#pragma once

#include "DShowRenderer.h"
#include "DShowSourceStream.h"

#include <atomic>
#include <memory>

// 44.1 kHz, 16-bit stereo PCM.
CMediaType MakePcmType();

class CCountingSource : public CBaseFilter
{
public:
    enum : long { kBufferSize = 4096 };
    // samples < 0: delivers until stopped. failAt >= 0: FillBuffer fails at
    // that sample.
    CCountingSource(long samples, long failAt = -1);

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int index) override;

    long Delivered() const { return m_delivered; }

private:
    class Stream;
    CCritSec m_filterLock;
    std::unique_ptr<Stream> m_stream;
    std::atomic<long> m_delivered{0};
};

class CCountingRenderer : public CBaseRenderer
{
public:
    // Takes audio of any kind.
    CCountingRenderer();

    LONGLONG Bytes() const { return m_bytes; }
    long Samples() const { return m_samples; }

protected:
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT RenderSample(IMediaSample* sample) override;

private:
    std::atomic<LONGLONG> m_bytes{0};
    std::atomic<long> m_samples{0};
};

// A new filter object held by a smart pointer (one reference).
template <class T, class... Args>
ComPtr<IBaseFilter> MakeFilter(T** object, Args&&... args)
{
    auto* filter = new T(std::forward<Args>(args)...);
    if (object)
        *object = filter;
    return ComPtr<IBaseFilter>(filter);
}
