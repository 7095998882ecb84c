// "Audio Normalizer": each sample of integer PCM scaled by the volume level
// and held within its range; it offers the input's format and also gives
// another sample width when asked.
#pragma once

#include "IAudioNormalizer.h"
#include "PcmTransformFilter.h"

#include <atomic>

class CAudioNormalizer : public CPcmTransformFilter, public IAudioNormalizer
{
public:
    explicit CAudioNormalizer(IUnknown* outer);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE GetVolumeLevel(LONG* percent) override;
    HRESULT STDMETHODCALLTYPE SetVolumeLevel(LONG percent) override;

protected:
    HRESULT OfferOutput(const PcmFormat& input, int position, PcmFormat& output) override;
    bool Converts(const PcmFormat& input, const PcmFormat& output) override;
    HRESULT StartStream(const PcmFormat& input, const PcmFormat& output) override;
    HRESULT Convert(const BYTE* input, size_t frames, std::string& output) override;

private:
    std::atomic<LONG> m_level{100};
    PcmFormat m_input;
    PcmFormat m_output;
};
