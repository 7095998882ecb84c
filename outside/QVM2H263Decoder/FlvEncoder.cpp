/*
 * Configures FFmpeg's "flv" encoder from an XML document and offers its output as FLV1 video.
 * SetConfiguration passes the text to m_settings, which is instantiated with ReadSettings as its
 * reader. SetUp later fetches the stored settings, and ApplySettings translates them into codec
 * context fields and the pass description. ReadSettings therefore decides what is accepted, while
 * ApplySettings reconciles values that disagree with one another.
 */
#include "FlvEncoder.h"

#include "AnsiPath.h"
#include "FfmpegVideoEncoder.h"
#include "FilterWithInterface.h"
#include "IFlvEncoderConfig.h"
#include "OutsideFilterClsids.h"
#include "SettingsXml.h"
#include "StandInTypes.h"
#include "XmlSettings.h"

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <cwchar>
#include <new>

namespace {

constexpr int kHighQuality = 80;  // iQuality from which macroblocks are chosen by rate and distortion
constexpr int kMediumQuality = 50;

struct FlvSettings
{
    long bitrate = 500;  // kbit/s
    long minKeyInterval = 5;
    long maxKeyInterval = 50;
    double bitrateVariance = 0.75;
    long vbvMinBitrate = 0;
    long vbvMaxBitrate = 0;
    long quality = 85;
    int pass = 0;
    std::string statsPath;
};

// Fills settings field by field and may fail midway, so after an error the caller must not use
// what it holds.
HRESULT ReadSettings(const std::wstring& text, FlvSettings& settings)
{
    CSettingsXml xml;
    if (!xml.Parse(text) || xml.RootName() != L"QVM2x2FLVEncoderDoc")
        return E_INVALIDARG;
    // A missing or unreadable bit rate becomes 0, which the final check refuses; the key
    // intervals, variance and quality keep their defaults instead.
    settings.bitrate = XmlLong(xml.RootAttribute(L"iBitrate")).value_or(0);
    settings.minKeyInterval = XmlLong(xml.RootAttribute(L"iMinGOPInterval")).value_or(settings.minKeyInterval);
    settings.maxKeyInterval = XmlLong(xml.RootAttribute(L"iMaxGOPInterval")).value_or(settings.maxKeyInterval);
    settings.bitrateVariance = XmlDouble(xml.RootAttribute(L"dBitrateVariance")).value_or(settings.bitrateVariance);
    settings.vbvMinBitrate = XmlLong(xml.RootAttribute(L"iVBVMinBitrate")).value_or(0);
    settings.vbvMaxBitrate = XmlLong(xml.RootAttribute(L"iVBVMaxBitrate")).value_or(0);
    settings.quality = XmlLong(xml.RootAttribute(L"iQuality")).value_or(settings.quality);
    // sMotionEstimationMethod is not read: the codec's own motion search serves every method.
    const std::wstring mode = xml.RootAttribute(L"sEncodingMode").value_or(L"onepass_abr");
    if (mode == L"onepass_abr")
        settings.pass = 0;
    else if (mode == L"twopass_abr_first_pass")
        settings.pass = 1;
    else if (mode == L"twopass_abr_second_pass")
        settings.pass = 2;
    else
        return E_INVALIDARG;
    // An absent file name passes as an empty path here and is refused further down only for
    // two-pass modes, which need somewhere to keep statistics.
    if (!AnsiPathOf(xml.RootAttribute(L"sTempFileName").value_or(L""), settings.statsPath))
        return E_INVALIDARG;
    if (settings.bitrate <= 0 || (settings.pass != 0 && settings.statsPath.empty()))
        return E_INVALIDARG;
    return S_OK;
}

void ApplySettings(const FlvSettings& settings, AVCodecContext& context, VideoEncoderPass& pass)
{
    context.bit_rate = static_cast<int64_t>(settings.bitrate) * 1000;
    // The rate control needs a tolerance of some pictures' worth.
    const double least = 5.0 * context.bit_rate * av_q2d(context.time_base);
    // The variance is a fraction of the bit rate. At 500 kbit/s, a time base of 1/25 and 0.75, it
    // gives 375000 bits against a least of 100000, so 375000 is used.
    const double variance = std::clamp(settings.bitrateVariance, 0.0, 1.0) * static_cast<double>(context.bit_rate);
    context.bit_rate_tolerance = static_cast<int>(std::min<double>(INT32_MAX, std::max(least, variance)));
    context.gop_size = static_cast<int>(std::max(1L, settings.maxKeyInterval));
    context.keyint_min = static_cast<int>(std::clamp(settings.minKeyInterval, 1L, settings.maxKeyInterval));
    if (settings.vbvMaxBitrate > 0) {
        // The peak is raised to the mean if it was given lower, since a peak under the mean could
        // not be met.
        context.rc_max_rate = static_cast<int64_t>(std::max(settings.vbvMaxBitrate, settings.bitrate)) * 1000;
        // The buffer holds one second at the peak rate, limited to what an int can store.
        context.rc_buffer_size = static_cast<int>(std::min<int64_t>(INT32_MAX, context.rc_max_rate));
    }
    // Zero leaves the codec's own minimum in place; a larger value is capped at the mean.
    if (settings.vbvMinBitrate > 0)
        context.rc_min_rate = static_cast<int64_t>(std::min(settings.vbvMinBitrate, settings.bitrate)) * 1000;
    // Higher quality buys a costlier macroblock choice: 85 selects rate and distortion, 60 the
    // fewest bits, 30 the simple comparison.
    context.mb_decision = settings.quality >= kHighQuality     ? FF_MB_DECISION_RD
                          : settings.quality >= kMediumQuality ? FF_MB_DECISION_BITS
                                                               : FF_MB_DECISION_SIMPLE;
    pass.pass = settings.pass;
    pass.statsPath = settings.statsPath;
}

class CFlvEncoder : public CFilterWithInterface<CFfmpegVideoEncoder, IFlvEncoderConfig, IID_IFlvEncoderConfig>
{
public:
    explicit CFlvEncoder(IUnknown* outer) : CFilterWithInterface(L"FLV Encoder", outer, CLSID_FlvEncoder) {}

    HRESULT STDMETHODCALLTYPE SetConfiguration(LPCWSTR xml) override
    {
        // A null string is passed on with length 0, because wcslen must not be given null.
        return m_settings.Set(xml, xml ? std::wcslen(xml) : 0);
    }

protected:
    const char* EncoderName() const override { return "flv"; }

    // Runs before the codec opens, as the fields it writes are read at opening.
    HRESULT SetUp(AVCodecContext& context, VideoEncoderPass& pass) override
    {
        ApplySettings(m_settings.Get(), context, pass);
        return S_OK;
    }

    // The size comes from the context, so the type matches what is actually encoded.
    CMediaType OutputTypeOf(const AVCodecContext& context, REFERENCE_TIME frameTime) override
    {
        const DWORD fourcc = FourccOf("FLV1");
        return MakeVideoInfoType(BaseSubtype(fourcc), context.width, context.height, fourcc, frameTime);
    }

private:
    CXmlSettings<FlvSettings, ReadSettings> m_settings;
};

}  // namespace

// Returns null when memory runs out; otherwise the caller receives the new object.
CUnknown* CreateFlvEncoder(IUnknown* outer)
{
    return new (std::nothrow) CFlvEncoder(outer);
}
