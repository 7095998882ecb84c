// "PW AAC Audio Encoder": 16-bit PCM of one or two channels into raw AAC-LC
// access units, one to a sample. The output type is the wave subtype of tag
// 0x00FF with the AudioSpecificConfig in the format's extra bytes, as the AAC
// decoder and the MP4 and FLV writers take it.
#include "AacEncoderSettings.h"
#include "FfmpegAudioEncoder.h"
#include "FilterModule.h"
#include "IAacEncoderSettings.h"
#include "OutsideFilterClsids.h"
#include "StandInTypes.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

const WORD kRawAacTag = 0x00FF;

// Setters store either a bit rate or a quality in m_settings, Configure copies that choice into
// the codec context, and OutputTypeOf describes the configured encoder to downstream filters.
class CAacEncoder : public CFfmpegAudioEncoder, public IAacEncoderSettings
{
public:
    explicit CAacEncoder(IUnknown* outer) : CFfmpegAudioEncoder(L"PW AAC Audio Encoder", outer, CLSID_PwAacEncoder) {}

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv && riid == IID_IAacEncoderSettings)
            return GetInterface(static_cast<IAacEncoderSettings*>(this), ppv);
        return CFfmpegAudioEncoder::NonDelegatingQueryInterface(riid, ppv);
    }

    // IAacEncoderSettings
    HRESULT STDMETHODCALLTYPE Unused3() override { return E_NOTIMPL; }
    // These stubs fill their slots in the interface's vtable, so that calls to the other methods
    // reach the right entries.
    HRESULT STDMETHODCALLTYPE Unused4() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused5() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused6() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused7() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused8() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused9() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused10() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused11() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused14() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused15() override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE SetBitrate(LONG bitsPerSecond) override
    {
        if (!AacBitrateFits(bitsPerSecond))
            return E_INVALIDARG;
        // Zeroing the quality hands control back to the bit rate; ApplyAacSettings looks at the
        // quality first.
        return Change([&](AacEncoderSettings& s) { s = {bitsPerSecond, 0}; });
    }

    HRESULT STDMETHODCALLTYPE GetBitrate(LONG* bitsPerSecond) override
    {
        if (!bitsPerSecond)
            return E_POINTER;
        CAutoLock lock(m_settingsLock);
        *bitsPerSecond = m_settings.bitrate;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetQuality(LONG quality) override
    {
        if (!AacQualityFits(quality))
            return E_INVALIDARG;
        // A bit rate of 0 marks quality mode, so GetBitrate then reports 0.
        return Change([&](AacEncoderSettings& s) { s = {0, quality}; });
    }

    HRESULT STDMETHODCALLTYPE GetQuality(LONG* quality) override
    {
        if (!quality)
            return E_POINTER;
        CAutoLock lock(m_settingsLock);
        *quality = m_settings.quality;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetPeakBitrate(LONG bitsPerSecond) override
    {
        // The encoder aims at the mean bit rate whether frames may exceed it or not.
        return bitsPerSecond == AAC_ENCODER_NO_PEAK || bitsPerSecond == 0 ? S_OK : E_INVALIDARG;
    }

protected:
    const char* EncoderName() const override { return "aac"; }

    // Copies the settings under the lock, so a setter on another thread cannot be seen half done.
    HRESULT Configure(AVCodecContext& context, const PcmFormat&) override
    {
        context.profile = FF_PROFILE_AAC_LOW;
        CAutoLock lock(m_settingsLock);
        ApplyAacSettings(m_settings, context);
        return S_OK;
    }

    HRESULT OutputTypeOf(const AVCodecContext& context, const PcmFormat& input, CMediaType& output) override
    {
        // Raw access units carry no headers of their own, so without the AudioSpecificConfig a
        // decoder could not be set up; such a type is not offered.
        if (context.extradata_size <= 0)
            return E_FAIL;
        const std::vector<BYTE> config(context.extradata, context.extradata + context.extradata_size);
        // The wave format counts bytes per second: 128000 bit/s becomes 16000.
        const DWORD byteRate = static_cast<DWORD>(context.bit_rate / 8);
        output = MakeAudioType(BaseSubtype(kRawAacTag),
                               MakeWaveFormat(kRawAacTag, input.channels, input.sampleRate, byteRate), config);
        return S_OK;
    }

    // Accepts or refuses the request without adjusting params, unlike encoders that move it to the
    // nearest fit. Success also leaves quality mode, since the quality is reset to 0.
    HRESULT ApplyParameters(AudioEncoderParams& params) override
    {
        if (params.channels > 2 || !AacBitrateFits(params.bitrate))
            return E_INVALIDARG;
        CAutoLock lock(m_settingsLock);
        m_settings = {params.bitrate, 0};
        return S_OK;
    }

private:
    // Shared path of SetBitrate and SetQuality: the callable receives m_settings and runs with the
    // lock held, so it must not call a method that waits on other threads. Changes are refused
    // while streaming, because Configure has copied the values into a context that would not see
    // them.
    template <class F>
    HRESULT Change(F change)
    {
        if (Streaming())
            return VFW_E_WRONG_STATE;
        CAutoLock lock(m_settingsLock);
        change(m_settings);
        return S_OK;
    }

    // Guards m_settings, which the getters, Change, Configure and ApplyParameters use.
    CCritSec m_settingsLock;
    // One of the two fields is nonzero and the other 0; every writer here assigns both together to
    // keep it so.
    AacEncoderSettings m_settings;
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwAacEncoder, &CreateModuleObject<CAacEncoder>},
};
// Must equal the number of entries in the table above.
const int g_FilterModuleClassCount = 1;
