// A filter that turns integer PCM into integer PCM (gain, sample rate,
// channels, sample width). The output of a sample may hold more or fewer
// frames than its input, and a filter may hold some back until the stream
// ends: the base cuts what comes out into output samples of their own, timed
// from the stream's first input sample.
#pragma once

#include "PcmOutputFilter.h"

#include <string>

class CPcmTransformFilter : public CPcmOutputFilter
{
public:
    CPcmTransformFilter(LPCWSTR name, IUnknown* outer, REFCLSID clsid);

    HRESULT CheckInputType(const AM_MEDIA_TYPE& type) override;
    HRESULT GetOutputType(const AM_MEDIA_TYPE& input, int position, CMediaType& output) override;
    HRESULT CheckOutputType(const AM_MEDIA_TYPE& input, const AM_MEDIA_TYPE& output) override;

protected:
    // The output format offered at a position for the input's:
    // S_OK, or VFW_S_NO_MORE_ITEMS past the end.
    virtual HRESULT OfferOutput(const PcmFormat& input, int position, PcmFormat& output) = 0;
    // Whether the filter turns the one format into the other.
    virtual bool Converts(const PcmFormat& input, const PcmFormat& output) = 0;
    // A stream from the one format into the other begins.
    virtual HRESULT StartStream(const PcmFormat& input, const PcmFormat& output) = 0;
    // Whole input frames in; the output's bytes are appended.
    virtual HRESULT Convert(const BYTE* input, size_t frames, std::string& output) = 0;
    // The stream ended: what was held back is appended.
    virtual HRESULT Drain(std::string& output) { return S_OK; }

    void ResetStream() override { m_started = false; }
    HRESULT StartIfNeeded(IMediaSample* first) override;
    HRESULT ProcessSample(const BYTE* data, size_t size, std::string& output) override;
    bool StreamOpen() const override { return m_started; }
    HRESULT DrainStream(std::string& output) override { return Drain(output); }

private:
    bool m_started = false;
    PcmFormat m_input;
    std::string m_partialFrame;
};
