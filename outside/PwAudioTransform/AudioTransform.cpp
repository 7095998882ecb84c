/*
 * Converts PCM by handing the stream to a CPcmResampler: StartStream opens it, Convert feeds it,
 * and Drain fetches the frames it still holds at the end. The type set from outside affects only
 * what OfferOutput proposes; Converts does not look at it, so another output can still be agreed
 * on. A lock keeps that type and its flag consistent between the calls that set and read them.
 */
#include "AudioTransform.h"

#include "FilterModule.h"

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwAudioTransform, &CreateModuleObject<CAudioTransform>},
};
const int g_FilterModuleClassCount = 1;

CAudioTransform::CAudioTransform(IUnknown* outer)
    : CPcmTransformFilter(L"Audio format transformation filter.", outer, CLSID_PwAudioTransform)
{
}

HRESULT STDMETHODCALLTYPE CAudioTransform::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IAudioTransformControl)
        return GetInterface(static_cast<IAudioTransformControl*>(this), ppv);
    return CPcmTransformFilter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CAudioTransform::GetOutputType(AM_MEDIA_TYPE* type)
{
    if (!type)
        return E_POINTER;
    // Cleared first, so that S_FALSE, which means no type was set, comes with an empty type.
    std::memset(type, 0, sizeof(*type));
    CAutoLock lock(m_offerLock);
    if (!m_offerSet)
        return S_FALSE;
    const CMediaType offered = PcmMediaType(m_offer);
    return CopyMediaType(type, &offered);
}

HRESULT STDMETHODCALLTYPE CAudioTransform::SetOutputType(const AM_MEDIA_TYPE* type)
{
    if (!type)
        return E_POINTER;
    PcmFormat format;
    // No input is known here, so the format is checked against itself, which tests its channel
    // count. PcmFormatOf has to run first because it fills the format.
    if (!PcmFormatOf(*type, format) || !CPcmResampler::Converts(format, format))
        return VFW_E_TYPE_NOT_ACCEPTED;
    CAutoLock lock(m_offerLock);
    m_offer = format;
    m_offerSet = true;
    return S_OK;
}

HRESULT CAudioTransform::OfferOutput(const PcmFormat& input, int position, PcmFormat& output)
{
    if (position != 0)
        return VFW_S_NO_MORE_ITEMS;
    CAutoLock lock(m_offerLock);
    if (m_offerSet) {
        output = m_offer;
    } else {
        output = input;
        // With no type set only the width changes: 24-bit stereo at 48000 Hz is offered as 16-bit
        // stereo at 48000 Hz.
        output.bitsPerSample = 16;
    }
    return S_OK;
}

bool CAudioTransform::Converts(const PcmFormat& input, const PcmFormat& output)
{
    return CPcmResampler::Converts(input, output);
}

HRESULT CAudioTransform::StartStream(const PcmFormat& input, const PcmFormat& output)
{
    return m_resampler.Open(input, output);
}

HRESULT CAudioTransform::Convert(const BYTE* input, size_t frames, std::string& output)
{
    return m_resampler.Convert(input, frames, output);
}

HRESULT CAudioTransform::Drain(std::string& output)
{
    return m_resampler.Drain(output);
}
