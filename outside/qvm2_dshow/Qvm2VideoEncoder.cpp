/*
 * Turns a caller's option block into settings for FFmpeg's MPEG-4 encoder and offers the result as
 * a DirectShow filter object. SetOption stores a checked copy of the block in m_options. SetUp
 * later translates that copy into codec context fields through ApplyOptions, and OutputTypeOf
 * reads it again for the FOURCC; m_optionsLock guards each of these accesses. The headers that the
 * opened codec leaves in extradata are used twice, in the output type and by Payload in front of
 * key pictures.
 */
#include "Qvm2VideoEncoder.h"

#include "FfmpegVideoEncoder.h"
#include "IQvm2CodecConfig.h"
#include "OutsideFilterClsids.h"
#include "StandInTypes.h"

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// The FOURCCs of the block's fourcc field; DX50 for any other value.
const char* const kFourccs[] = {"QVM2", "DX50", "XVID", "MP4V", "MP4S"};
constexpr int kDefaultFourcc = 1;
constexpr int kDefaultKeyFrameInterval = 300;
// On the codec's quantizer scale of 1 to 31, before the conversion to lambda units.
constexpr float kDefaultQuantizer = 4;
constexpr int kMaxBFrames = 5;
// The hand-held and portable profiles keep to MPEG-4 Simple Profile.
constexpr int kProfileHandheld = 1;
constexpr int kProfilePortable = 2;
// Quality: 0 highest to 5 real time.
constexpr int kQualityHigh = 1;
constexpr int kQualityMedium = 2;
constexpr int kQualityRealTime = 5;

// Zeros are left where ApplyOptions has a fallback: bitrate 0 selects the fixed quantizer,
// quantizer 0 is out of range and becomes 4, keyFrameInterval 0 becomes 300. Quality must be set,
// because its zero would mean the highest.
Qvm2EncoderOptions DefaultOptions()
{
    Qvm2EncoderOptions options = {};
    options.version = 5;
    options.fourcc = kDefaultFourcc;
    options.quality = kQualityMedium;
    return options;
}

// SetOption stores the fourcc field without a range check, so the index is checked here: -1 or 7
// both end at entry 1.
DWORD FourccOfOptions(const Qvm2EncoderOptions& options)
{
    const int index = options.fourcc >= 0 && options.fourcc < static_cast<int>(std::size(kFourccs)) ? options.fourcc
                                                                                                    : kDefaultFourcc;
    return FourccOf(kFourccs[index]);
}

// Reaches options that belong to the encoder itself, so the context must already have its private
// data for that encoder.
HRESULT SetPrivate(AVCodecContext& context, const char* name, const char* value)
{
    return av_opt_set(context.priv_data, name, value, 0) < 0 ? E_FAIL : S_OK;
}

// The psychovisual level, content type and resize method have no
// counterpart in the codec and are not read.
HRESULT ApplyOptions(const Qvm2EncoderOptions& options, AVCodecContext& context, VideoEncoderPass& pass)
{
    // Simple Profile has no B pictures, quarter-pel motion or MPEG quantizer matrices, so this
    // overrides the block's wish for each of them below.
    const bool simpleProfile = options.profile == kProfileHandheld || options.profile == kProfilePortable;
    if (options.resize && options.resizeWidth >= 2 && options.resizeHeight >= 2) {
        // Clearing the low bit rounds down to an even size, as 4:2:0 chroma needs: 721 becomes
        // 720. The minimum of 2 above keeps a size of 1 from becoming 0.
        context.width = options.resizeWidth & ~1;
        context.height = options.resizeHeight & ~1;
    }
    // The encoder's own headers go before each key picture (see Payload) and into the type.
    context.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    context.gop_size = options.keyFrameInterval > 0 ? options.keyFrameInterval : kDefaultKeyFrameInterval;
    // With B pictures switched on, a count of 0 still gives 1, and 9 gives 5.
    context.max_b_frames = options.bFrames && !simpleProfile ? std::clamp(options.numBFrames, 1, kMaxBFrames) : 0;
    if (options.quarterpel && !simpleProfile)
        context.flags |= AV_CODEC_FLAG_QPEL;
    if (options.inputInterlaced == 1 || options.inputInterlaced == 2) {
        context.flags |= AV_CODEC_FLAG_INTERLACED_DCT | AV_CODEC_FLAG_INTERLACED_ME;
        context.field_order = options.inputInterlaced == 1 ? AV_FIELD_TT : AV_FIELD_BB;
    }
    if (options.useQuantizer || options.bitrate <= 0) {
        const float quantizer = options.quantizer >= 1 && options.quantizer <= 31 ? options.quantizer
                                                                                  : kDefaultQuantizer;
        context.flags |= AV_CODEC_FLAG_QSCALE;
        // The codec takes its fixed quality in lambda units, 118 to a quantizer step, so quantizer
        // 4 becomes 472.
        context.global_quality = static_cast<int>(std::lround(quantizer * FF_QP2LAMBDA));
    } else {
        // Widened before the multiplication, since kilobits times 1000 can exceed an int.
        context.bit_rate = static_cast<int64_t>(options.bitrate) * 1000;
        // The deviation allowed from the bit rate, but never below what the rate control needs.
        const double deviation = std::clamp(static_cast<double>(options.rcDeviation), 0.0, 1.0);
        // Five frames' worth of bits when the time base is one frame: 1000 kbit/s at 1/25 gives
        // 200000, which wins over a deviation of 0.1 (100000). The time base must therefore be set
        // before this runs.
        const double least = 5.0 * context.bit_rate * av_q2d(context.time_base);
        context.bit_rate_tolerance = static_cast<int>(
            std::min<double>(INT32_MAX, std::max(least, deviation * static_cast<double>(context.bit_rate))));
    }
    // Qualities above medium leave the context's own macroblock decision in place.
    if (options.quality <= kQualityHigh)
        context.mb_decision = FF_MB_DECISION_RD;
    else if (options.quality == kQualityMedium)
        context.mb_decision = FF_MB_DECISION_BITS;
    HRESULT hr = S_OK;
    if (options.quality >= kQualityRealTime)
        hr = SetPrivate(context, "motion_est", "zero");
    if (SUCCEEDED(hr) && options.quantizationType == 1 && !simpleProfile)
        hr = SetPrivate(context, "mpeg_quant", "1");
    if (simpleProfile)
        context.profile = FF_PROFILE_MPEG4_SIMPLE;
    pass.pass = options.pass == 1 || options.pass == 2 ? options.pass : 0;
    // The length is bounded by the array, so a path that fills it without a terminator is still
    // read correctly.
    pass.statsPath.assign(options.statsPath, strnlen(options.statsPath, sizeof(options.statsPath)));
    // A numbered pass needs its statistics file. SetOption does not test this, so the error
    // appears when the encoder is set up.
    if (pass.pass != 0 && pass.statsPath.empty())
        return E_INVALIDARG;
    return hr;
}

class CQvm2VideoEncoder : public CFfmpegVideoEncoder, public IQvm2CodecConfig
{
public:
    explicit CQvm2VideoEncoder(IUnknown* outer)
        : CFfmpegVideoEncoder(L"QVM2 Video Encoder", outer, CLSID_Qvm2VideoEncoder), m_options(DefaultOptions())
    {
    }

    DSHOW_FORWARD_IUNKNOWN

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv && riid == IID_IQvm2CodecConfig)
            return GetInterface(static_cast<IQvm2CodecConfig*>(this), ppv);
        return CFfmpegVideoEncoder::NonDelegatingQueryInterface(riid, ppv);
    }

    // Both options carry the whole block; it takes effect at the next start of streaming.
    HRESULT STDMETHODCALLTYPE SetOption(int option, void* data, int) override
    {
        if (!data)
            return E_POINTER;
        Qvm2EncoderOptions options;
        // The checks work on a local copy, so a refused block leaves the stored options unchanged.
        std::memcpy(&options, data, sizeof(options));
        if ((option != kQvm2OptionReset && option != kQvm2OptionSettings) || options.version != 5)
            return E_INVALIDARG;
        CAutoLock lock(m_optionsLock);
        m_options = options;
        return S_OK;
    }

protected:
    const char* EncoderName() const override { return "mpeg4"; }

    HRESULT SetUp(AVCodecContext& context, VideoEncoderPass& pass) override
    {
        // Held for the whole translation, so that the context is built from one block and not from
        // parts of two.
        CAutoLock lock(m_optionsLock);
        return ApplyOptions(m_options, context, pass);
    }

    CMediaType OutputTypeOf(const AVCodecContext& context, REFERENCE_TIME frameTime) override
    {
        DWORD fourcc;
        {
            CAutoLock lock(m_optionsLock);
            fourcc = FourccOfOptions(m_options);
        }
        const std::vector<BYTE> headers(context.extradata, context.extradata + context.extradata_size);
        // The size comes from the context, not from the input, so a resize made by ApplyOptions
        // shows in the type.
        return MakeVideoInfoType(BaseSubtype(fourcc), context.width, context.height, fourcc, frameTime, headers);
    }

    // Each key picture starts with the stream's headers, so that any key picture starts a decoder.
    std::string Payload(const AVCodecContext& context, const BYTE* data, size_t size, bool key) override
    {
        std::string payload;
        // With the global header flag set, the codec keeps its headers out of the packets, so
        // adding them here does not double them.
        if (key && context.extradata)
            payload.assign(reinterpret_cast<const char*>(context.extradata), context.extradata_size);
        payload.append(reinterpret_cast<const char*>(data), size);
        return payload;
    }

private:
    CCritSec m_optionsLock;
    Qvm2EncoderOptions m_options;
};

}  // namespace

CUnknown* CreateQvm2VideoEncoder(IUnknown* outer)
{
    // Gives null when memory runs out instead of throwing into the module's class factory code.
    return new (std::nothrow) CQvm2VideoEncoder(outer);
}
