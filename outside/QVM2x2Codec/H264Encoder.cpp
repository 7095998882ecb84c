/*
 * Encodes video to H.264 through libopenh264, steered by an XML settings text. SetConfiguration
 * hands the text to m_settings, which has ReadSettings as its parser, and SetUp passes the
 * resulting AvcSettings to ApplySettings, which fills the codec context, its private options and
 * the pass description. The encoder's output carries start codes, so OutputTypeOf and Payload turn
 * the parameter sets and the pictures into length-prefixed form. A second pass needs the
 * statistics file at the configured path to be there before it is set up.
 */
#include "H264Encoder.h"

#include "AnsiPath.h"
#include "AvcBitstream.h"
#include "FfmpegVideoEncoder.h"
#include "FilterWithInterface.h"
#include "IH264EncoderConfig.h"
#include "OutsideFilterClsids.h"
#include "SettingsXml.h"
#include "StandInTypes.h"
#include "XmlSettings.h"

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <new>

namespace {

constexpr long kDefaultBitrate = 768;  // kbit/s
constexpr long kDefaultKeyFrameInterval = 250;
constexpr long kDefaultQuantizer = 26;
constexpr int kQualitySpread = 3;  // quantisers around the constant quality's
constexpr double kLeastCorrection = 0.5;
constexpr double kMostCorrection = 2.0;

enum class AvcProfile { Baseline, Main, High };

struct AvcSettings
{
    AvcProfile profile = AvcProfile::Baseline;
    long rateControl = kAvcRateAverageBitrate;
    long bitrate = kDefaultBitrate;
    long secondPassBitrate = 0;
    // Zero in this and the other quantizer fields lies outside what ValidQuantizer accepts and so
    // stands for "not set".
    long quantizer = 0;
    long qualityFactor = 0;
    long keyFrameInterval = kDefaultKeyFrameInterval;
    long minQuantizer = 0;
    long maxQuantizer = 0;
    bool cabac = false;
    std::string statsPath;
};

// The document's profile values: 10, 20 and 30, or the profile numbers of the standard.
AvcProfile ProfileOf(long value)
{
    if (value == 20 || value == 77)
        return AvcProfile::Main;
    if (value == 30 || value == 100)
        return AvcProfile::High;
    // An unknown number falls back to Baseline instead of making the settings invalid.
    return AvcProfile::Baseline;
}

long Value(const CSettingsXml& xml, const wchar_t* member, long fallback)
{
    // A member that gives no number takes the fallback, so settings may be left out of the XML
    // without an error.
    return XmlLong(xml.ChildAttribute(member, L"value")).value_or(fallback);
}

// Fills the settings from the XML text. On E_INVALIDARG some fields may already be overwritten, so
// a caller must not use them then.
HRESULT ReadSettings(const std::wstring& text, AvcSettings& settings)
{
    CSettingsXml xml;
    if (!xml.Parse(text) || xml.RootName() != L"QVM2x2PropertyAVCProfile")
        return E_INVALIDARG;
    // The two enumerations keep their number in the attribute "lValue", the plain members in
    // "value".
    settings.profile = ProfileOf(XmlLong(xml.ChildAttribute(L"eAVCProfile", L"lValue")).value_or(10));
    settings.rateControl = XmlLong(xml.ChildAttribute(L"eRateControlMode", L"lValue")).value_or(kAvcRateAverageBitrate);
    // Only these five modes get through, so the default branch in ApplySettings is left with the
    // average bit rate alone.
    switch (settings.rateControl) {
    case kAvcRateAverageBitrate:
    case kAvcRateConstantQuantizer:
    case kAvcRateConstantQuality:
    case kAvcRateFirstPass:
    case kAvcRateSecondPass:
        break;
    default:
        return E_INVALIDARG;
    }
    settings.bitrate = Value(xml, L"iBitrate", kDefaultBitrate);
    settings.secondPassBitrate = Value(xml, L"iSecondPassBitrate", 0);
    settings.quantizer = Value(xml, L"iQPConstant", 0);
    settings.qualityFactor = Value(xml, L"iRFConstant", 0);
    settings.keyFrameInterval = Value(xml, L"iMaxKeyFrameInterval", kDefaultKeyFrameInterval);
    settings.minQuantizer = Value(xml, L"iMinimumQuantizer", 0);
    settings.maxQuantizer = Value(xml, L"iMaximumQuantizer", 0);
    settings.cabac = Value(xml, L"bUseCabac", 0) != 0;
    const bool twoPass = settings.rateControl == kAvcRateFirstPass || settings.rateControl == kAvcRateSecondPass;
    // The path is converted in every mode, so one that cannot be converted is an error even where
    // no pass would use it. An empty path is refused only for the two passes.
    if (!AnsiPathOf(xml.ChildAttribute(L"wsIntermeiateFile", L"value").value_or(L""), settings.statsPath) ||
        (twoPass && settings.statsPath.empty()))
        return E_INVALIDARG;
    // Constant quality is held to a positive bit rate like the bit rate modes; only the constant
    // quantizer is exempt.
    if (settings.rateControl != kAvcRateConstantQuantizer && settings.bitrate <= 0)
        return E_INVALIDARG;
    return S_OK;
}

bool ValidQuantizer(long value)
{
    return value >= 1 && value <= 51;
}

HRESULT ApplySettings(const AvcSettings& settings, AVCodecContext& context, VideoEncoderPass& pass)
{
    // With global headers the parameter sets go into extradata, which OutputTypeOf needs for the
    // format block.
    context.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    context.slices = 1;
    context.gop_size = settings.keyFrameInterval > 0 ? static_cast<int>(settings.keyFrameInterval)
                                                     : static_cast<int>(kDefaultKeyFrameInterval);
    context.profile = settings.profile == AvcProfile::High   ? FF_PROFILE_H264_HIGH
                      : settings.profile == AvcProfile::Main ? FF_PROFILE_H264_MAIN
                                                             : FF_PROFILE_H264_CONSTRAINED_BASELINE;
    // The Baseline profile has no CABAC, so the setting is ignored there.
    const bool cabac = settings.cabac && settings.profile != AvcProfile::Baseline;
    if (av_opt_set_int(context.priv_data, "coder", cabac ? 1 : 0, 0) < 0)
        return E_FAIL;
    const char* mode = "bitrate";
    // From kbit/s to bit/s, 768 becoming 768000. The cast comes before the product because a
    // Windows long has 32 bits.
    int64_t bitrate = static_cast<int64_t>(settings.bitrate) * 1000;
    // Each limit is taken on its own, and one that is not valid leaves the context's value as it
    // was. This has to come before the switch, whose quantizer and quality branches overwrite the
    // limits.
    if (ValidQuantizer(settings.minQuantizer))
        context.qmin = static_cast<int>(settings.minQuantizer);
    if (ValidQuantizer(settings.maxQuantizer))
        context.qmax = static_cast<int>(settings.maxQuantizer);
    switch (settings.rateControl) {
    case kAvcRateConstantQuantizer: {
        mode = "quality";
        const long quantizer = ValidQuantizer(settings.quantizer) ? settings.quantizer : kDefaultQuantizer;
        // Equal limits leave the encoder a single quantizer. A setting of 0 gives 26 for both.
        context.qmin = context.qmax = static_cast<int>(quantizer);
        break;
    }
    case kAvcRateConstantQuality:
        mode = "quality";
        // A factor of 23 gives the limits 20 to 26; near the ends they are cut, so 2 gives 1 to 5
        // and 50 gives 47 to 51. Without a valid factor the limits set above stay.
        if (ValidQuantizer(settings.qualityFactor)) {
            context.qmin = static_cast<int>(std::max<long>(1, settings.qualityFactor - kQualitySpread));
            context.qmax = static_cast<int>(std::min<long>(51, settings.qualityFactor + kQualitySpread));
        }
        break;
    case kAvcRateFirstPass:
        pass.pass = 1;
        break;
    case kAvcRateSecondPass: {
        // The first pass measured what its bit rate gave; the second pass
        // corrects its own by the same ratio.
        pass.pass = 2;
        double measured = 0;
        // Without a readable measurement there is no ratio to correct by, so the set-up fails here
        // instead of running uncorrected.
        if (!MeasuredBitrate(settings.statsPath, measured))
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        const double asked = static_cast<double>(bitrate);
        const double target = settings.secondPassBitrate > 0 ? settings.secondPassBitrate * 1000.0 : asked;
        // If 1000 kbit/s were asked and 1250 measured, the correction is 0.8, and a second-pass
        // rate of 2000 kbit/s becomes 1600. The clamp keeps an extreme measurement from running
        // away: 4000 measured would give 0.25 and is held at 0.5.
        const double correction = std::clamp(asked / measured, kLeastCorrection, kMostCorrection);
        bitrate = static_cast<int64_t>(target * correction);
        break;
    }
    default:
        break;
    }
    pass.statsPath = settings.statsPath;
    pass.codecStatistics = false;
    context.bit_rate = bitrate;
    return av_opt_set(context.priv_data, "rc_mode", mode, 0) < 0 ? E_FAIL : S_OK;
}

// Supplies the H.264 side of the FFmpeg encoder filter: the encoder's name, its set-up and the
// conversion of what it delivers.
class CH264Encoder : public CFilterWithInterface<CFfmpegVideoEncoder, IH264EncoderConfig, IID_IH264EncoderConfig>
{
public:
    explicit CH264Encoder(IUnknown* outer) : CFilterWithInterface(L"H264 Encoder", outer, CLSID_Qvm2H264Encoder) {}

    HRESULT STDMETHODCALLTYPE SetConfiguration(BSTR xml) override
    {
        // A null BSTR is passed on with length 0.
        return m_settings.Set(xml, xml ? SysStringLen(xml) : 0);
    }

protected:
    const char* EncoderName() const override { return "libopenh264"; }

    HRESULT SetUp(AVCodecContext& context, VideoEncoderPass& pass) override
    {
        return ApplySettings(m_settings.Get(), context, pass);
    }

    CMediaType OutputTypeOf(const AVCodecContext& context, REFERENCE_TIME frameTime) override
    {
        // Reads extradata, so the codec must have been opened before this is called.
        return MakeAvcType(context.width, context.height, frameTime,
                           AvcConfigFromStartCodes(context.extradata, static_cast<size_t>(context.extradata_size)));
    }

    std::string Payload(const AVCodecContext&, const BYTE* data, size_t size, bool) override
    {
        // The pictures must have the same length-prefixed form that the AVC1 type from
        // OutputTypeOf announces.
        return LengthPrefixedFromStartCodes(data, size);
    }

private:
    CXmlSettings<AvcSettings, ReadSettings> m_settings;
};

}  // namespace

CUnknown* CreateH264Encoder(IUnknown* outer)
{
    // Gives null when memory runs out, instead of throwing across the COM boundary.
    return new (std::nothrow) CH264Encoder(outer);
}
