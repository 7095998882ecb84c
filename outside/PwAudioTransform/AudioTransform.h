// "Audio format transformation filter.": integer PCM into the sample rate,
// channel count and sample width of the type its output is connected with
// (the next filter's type decides), or of the type it was given to offer.
#pragma once

#include "IAudioTransformControl.h"
#include "PcmResampler.h"
#include "PcmTransformFilter.h"

class CAudioTransform : public CPcmTransformFilter, public IAudioTransformControl
{
public:
    explicit CAudioTransform(IUnknown* outer);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE GetOutputType(AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE SetOutputType(const AM_MEDIA_TYPE* type) override;

protected:
    HRESULT OfferOutput(const PcmFormat& input, int position, PcmFormat& output) override;
    bool Converts(const PcmFormat& input, const PcmFormat& output) override;
    HRESULT StartStream(const PcmFormat& input, const PcmFormat& output) override;
    HRESULT Convert(const BYTE* input, size_t frames, std::string& output) override;
    HRESULT Drain(std::string& output) override;

private:
    CCritSec m_offerLock;
    bool m_offerSet = false;
    PcmFormat m_offer;
    CPcmResampler m_resampler;
};
