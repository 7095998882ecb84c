/*
 * Scales integer PCM by a percentage and limits the result instead of letting it wrap. The level
 * is atomic, so SetVolumeLevel may change it while sound is flowing; Convert reads it once and
 * uses that value for its whole block. StartStream has to come before Convert, which takes the
 * channel count and both sample widths from the formats stored there.
 */
#include "AudioNormalizer.h"

#include "FilterModule.h"

#include <algorithm>
#include <cstdint>
#include <limits>

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwAudioNormalizer, &CreateModuleObject<CAudioNormalizer>},
};
const int g_FilterModuleClassCount = 1;

CAudioNormalizer::CAudioNormalizer(IUnknown* outer)
    : CPcmTransformFilter(L"Audio Normalizer", outer, CLSID_PwAudioNormalizer)
{
}

HRESULT STDMETHODCALLTYPE CAudioNormalizer::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IAudioNormalizer)
        return GetInterface(static_cast<IAudioNormalizer*>(this), ppv);
    return CPcmTransformFilter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CAudioNormalizer::GetVolumeLevel(LONG* percent)
{
    if (!percent)
        return E_POINTER;
    *percent = m_level;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAudioNormalizer::SetVolumeLevel(LONG percent)
{
    // A level out of range leaves the old one in force; 0 is accepted and gives silence.
    if (percent < 0 || percent > AUDIO_NORMALIZER_MAX_LEVEL)
        return E_INVALIDARG;
    m_level = percent;
    return S_OK;
}

HRESULT CAudioNormalizer::OfferOutput(const PcmFormat& input, int position, PcmFormat& output)
{
    if (position != 0)
        return VFW_S_NO_MORE_ITEMS;
    output = input;
    return S_OK;
}

bool CAudioNormalizer::Converts(const PcmFormat& input, const PcmFormat& output)
{
    // The sample width may change on the way.
    return input.sampleRate == output.sampleRate && input.channels == output.channels;
}

HRESULT CAudioNormalizer::StartStream(const PcmFormat& input, const PcmFormat& output)
{
    m_input = input;
    m_output = output;
    return S_OK;
}

HRESULT CAudioNormalizer::Convert(const BYTE* input, size_t frames, std::string& output)
{
    const size_t samples = frames * m_input.channels;
    const WORD inWidth = m_input.bitsPerSample / 8;
    const WORD outWidth = m_output.bitsPerSample / 8;
    const int64_t level = m_level;
    output.resize(samples * outWidth);
    auto* out = reinterpret_cast<BYTE*>(&output[0]);
    for (size_t i = 0; i < samples; ++i) {
        // The product needs 64 bits, since a 32-bit sample times the level can pass the int32_t
        // range. The division rounds towards zero: at level 50, 1001 becomes 500 and -1001 becomes
        // -500.
        int64_t value = int64_t{ReadPcmSample(input + i * inWidth, m_input.bitsPerSample)} * level / 100;
        // Above level 100 a loud sample can leave the 32-bit range, and the cast below would then
        // turn a peak into a value of the opposite sign.
        value = std::min<int64_t>(std::max<int64_t>(value, std::numeric_limits<int32_t>::min()),
                                  std::numeric_limits<int32_t>::max());
        WritePcmSample(out + i * outWidth, m_output.bitsPerSample, static_cast<int32_t>(value));
    }
    return S_OK;
}
