// "QVM2 MJPEG Encoder": Motion JPEG (MJPG) by FFmpeg, every picture a key
// picture, at a fixed quality or, once switched on, at a bit rate.
#include "FfmpegVideoEncoder.h"
#include "FilterModule.h"
#include "IMjpegEncoderConfig.h"
#include "OutsideFilterClsids.h"
#include "StandInTypes.h"

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>

namespace {

constexpr LONG kMinBitrate = 8;  // kbit/s
constexpr LONG kMaxBitrate = 8000;
// With the lambda factor FF_QP2LAMBDA (118) this gives a global_quality of 354.
constexpr int kFixedQuantizer = 3;

class CMjpegEncoder : public CFfmpegVideoEncoder, public IMjpegEncoderConfig
{
public:
    explicit CMjpegEncoder(IUnknown* outer) : CFfmpegVideoEncoder(L"QVM2 MJPEG Encoder", outer, CLSID_Qvm2MjpegEncoder)
    {
    }

    DSHOW_FORWARD_IUNKNOWN

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        // A null ppv skips this branch, so the base class deals with it.
        if (ppv && riid == IID_IMjpegEncoderConfig)
            return GetInterface(static_cast<IMjpegEncoderConfig*>(this), ppv);
        return CFfmpegVideoEncoder::NonDelegatingQueryInterface(riid, ppv);
    }

    HRESULT STDMETHODCALLTYPE Unused3() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused4() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused6() override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE SetBitrateControl(LONG on) override
    {
        CAutoLock lock(m_settingsLock);
        // The switch and the rate are kept apart, and SetUp needs both: switched on before a rate
        // has been set, the encoder stays at the fixed quality.
        m_bitrateControl = on != 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetBitrate(LONG kbps) override
    {
        // Both limits are themselves accepted. As 0 is refused, a rate once set can only be
        // replaced, and SetBitrateControl is the way back to fixed quality.
        if (kbps < kMinBitrate || kbps > kMaxBitrate)
            return E_INVALIDARG;
        CAutoLock lock(m_settingsLock);
        m_bitrate = kbps;
        return S_OK;
    }

protected:
    const char* EncoderName() const override { return "mjpeg"; }

    HRESULT SetUp(AVCodecContext& context, VideoEncoderPass&) override
    {
        CAutoLock lock(m_settingsLock);
        // The J formats carry full-range YUV, the range JPEG uses.
        context.pix_fmt = AV_PIX_FMT_YUVJ420P;
        if (m_bitrateControl && m_bitrate > 0) {
            // Widened before the multiplication; 1000 kbit/s becomes 1,000,000 bit/s. The
            // tolerance below also reads time_base, which must therefore be set before this call:
            // at 1/25 it comes to 5 * 1,000,000 / 25 = 200,000 bits.
            context.bit_rate = static_cast<int64_t>(m_bitrate) * 1000;
            // The rate control needs a tolerance of some pictures' worth.
            context.bit_rate_tolerance = static_cast<int>(
                std::min<double>(INT32_MAX, 5.0 * context.bit_rate * av_q2d(context.time_base)));
        } else {
            // This flag makes the encoder take its quantizer from global_quality, which counts in
            // lambda units, hence the factor.
            context.flags |= AV_CODEC_FLAG_QSCALE;
            context.global_quality = kFixedQuantizer * FF_QP2LAMBDA;
        }
        return S_OK;
    }

    CMediaType OutputTypeOf(const AVCodecContext& context, REFERENCE_TIME frameTime) override
    {
        const DWORD fourcc = FourccOf("MJPG");
        return MakeVideoInfoType(BaseSubtype(fourcc), context.width, context.height, fourcc, frameTime);
    }

private:
    CCritSec m_settingsLock;
    bool m_bitrateControl = false;
    LONG m_bitrate = 0;
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_Qvm2MjpegEncoder, &CreateModuleObject<CMjpegEncoder>},
};
const int g_FilterModuleClassCount = 1;
