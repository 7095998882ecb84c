// "AC3 Decoder": AC-3 audio frames, cut anywhere, with the settings of its
// control interface (gain, dynamic range compression, downmix to stereo).
#include "FfmpegAudioDecoder.h"
#include "FilterModule.h"
#include "IAc3DecoderControl.h"
#include "OutsideFilterClsids.h"

#include <algorithm>

namespace {

// Publishes an AC-3 audio decoder as a COM filter whose settings a program can change through a
// control interface. The setters only store values under a lock; the two protected overrides turn
// them into a channel count and codec options for the base class, which brings the decoding. The
// table at the end ties the class ID to the function that creates the filter.
const FfmpegAudioDecoderKind kDecoder = {&CLSID_Ac3Decoder, L"AC3 Decoder", &Ac3CodecOf};
const double kMostGainDb = 40;

class CAc3Decoder : public CFfmpegAudioDecoder, public IAc3DecoderControl
{
public:
    explicit CAc3Decoder(IUnknown* outer) : CFfmpegAudioDecoder(outer, kDecoder) {}

    DSHOW_FORWARD_IUNKNOWN

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        // Only the control interface is answered here; other IDs, and a null ppv, go on to the
        // base class.
        if (ppv && riid == IID_IAc3DecoderControl)
            return GetInterface(static_cast<IAc3DecoderControl*>(this), ppv);
        return CFfmpegAudioDecoder::NonDelegatingQueryInterface(riid, ppv);
    }

    // The interface's declaration fixes the vtable slots, so the order of these stubs here does
    // not matter.
    HRESULT STDMETHODCALLTYPE Unused3() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused4() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused5() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused6() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused7() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused8() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused9() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused10() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused11() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused12() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused13() override { return E_NOTIMPL; }
    // The second value is the compression switch as 1.0 or 0.0. One lock covers both reads, so
    // they belong together.
    HRESULT STDMETHODCALLTYPE GetLevels(double* first, double* second) override
    {
        if (!first || !second)
            return E_POINTER;
        CAutoLock lock(m_settingsLock);
        *first = m_gainDb;
        *second = m_compression ? 1.0 : 0.0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetLevel(double value) override
    {
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too; 40 passes, 40.5 does not.
        if (!(value >= -kMostGainDb && value <= kMostGainDb))
            return E_INVALIDARG;
        CAutoLock lock(m_settingsLock);
        m_gainDb = value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unused16() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused17() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused18() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused19() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused20() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetOption21(int value) override
    {
        CAutoLock lock(m_settingsLock);
        m_downmix = value != 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unused22() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetOption23(int value) override
    {
        CAutoLock lock(m_settingsLock);
        m_compression = value != 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unused24() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetState(int* flag, double* first, double* second) override
    {
        if (!flag)
            return E_POINTER;
        // Checks the other two pointers as well, so on E_POINTER none of the three outputs is
        // written.
        const HRESULT hr = GetLevels(first, second);
        if (SUCCEEDED(hr)) {
            CAutoLock lock(m_settingsLock);
            *flag = m_downmix ? 1 : 0;
        }
        return hr;
    }

protected:
    WORD OutputChannels(WORD streamChannels) override
    {
        CAutoLock lock(m_settingsLock);
        // Six channels become 2, while mono stays 1. This has to agree with the downmix option set
        // in DecodingOptions.
        return m_downmix ? std::min<WORD>(streamChannels, 2) : streamChannels;
    }

    AudioDecodingOptions DecodingOptions() override
    {
        CAutoLock lock(m_settingsLock);
        AudioDecodingOptions options;
        // The codec mixes down with the stream's own levels.
        if (m_downmix)
            options.codec["downmix"] = "stereo";
        // Passed even when off, because FFmpeg's decoder applies the stream's compression in full
        // by default.
        options.codec["drc_scale"] = m_compression ? "1" : "0";
        options.gainDb = m_gainDb;
        return options;
    }

private:
    // Guards the three settings below.
    CCritSec m_settingsLock;
    double m_gainDb = 0;
    bool m_compression = false;
    bool m_downmix = false;
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_Ac3Decoder, &CreateModuleObject<CAc3Decoder>},
};
// Must match the number of rows in the table above.
const int g_FilterModuleClassCount = 1;
