/*
 * Encodes uncompressed pictures for ASF and WMV files and sets up the encoding of PCM. For video,
 * PictureInputOf reads the picture's layout from the media type, Open makes the encoder, frame and
 * scaler once, and Packets converts a sample to YUV 4:2:0, gives it a rising time stamp and
 * encodes it; Drain fetches what the encoder still holds. Open has to succeed first, as the other
 * methods use the objects it makes. For audio, the profile is only translated into the parameters
 * of the shared WMA encoder.
 */
#include "WmEncoderStreams.h"

#include "FfmpegCodecStream.h"
#include "FfmpegEncode.h"
#include "PcmFormat.h"
#include "StandInTypes.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The 100-nanosecond units of DirectShow's reference time.
constexpr AVRational kUnits = {1, 10000000};
constexpr int64_t kDefaultVideoBitrate = 800000;

using FramePtr = std::unique_ptr<AVFrame, FfmpegDeleter>;

// What Packets needs to find the rows and planes in a sample's buffer.
struct PictureInput
{
    AVPixelFormat format = AV_PIX_FMT_NONE;
    bool swapChroma = false;  // YV12: V before U
    int bits = 0;
    LONG width = 0;
    LONG height = 0;
    bool bottomUp = false;
    REFERENCE_TIME frameTime = 0;
};

// Serves both IsUncompressedPictureType and Open, so a type accepted on connection is one that
// Open can read. The input may be partly filled when the result is false.
bool PictureInputOf(const AM_MEDIA_TYPE& type, PictureInput& input)
{
    const auto* info = FormatBlockAs<VIDEOINFOHEADER>(type, FORMAT_VideoInfo);
    if (type.majortype != MEDIATYPE_Video || !info)
        return false;
    const BITMAPINFOHEADER& bitmap = info->bmiHeader;
    if (type.subtype == MEDIASUBTYPE_YV12) {
        input.format = AV_PIX_FMT_YUV420P;
        input.swapChroma = true;
    } else if (type.subtype == MEDIASUBTYPE_YUY2) {
        input.format = AV_PIX_FMT_YUYV422;
    } else if (type.subtype == MEDIASUBTYPE_RGB32) {
        input.format = AV_PIX_FMT_BGR0;
        // A positive biHeight means that RGB rows are stored from the bottom up. The YUV formats
        // keep bottomUp false whatever the sign.
        input.bottomUp = bitmap.biHeight > 0;
    } else if (type.subtype == MEDIASUBTYPE_RGB24) {
        input.format = AV_PIX_FMT_BGR24;
        input.bottomUp = bitmap.biHeight > 0;
    } else {
        return false;
    }
    input.bits = bitmap.biBitCount;
    input.width = bitmap.biWidth;
    input.height = std::abs(bitmap.biHeight);
    input.frameTime = info->AvgTimePerFrame;
    // At the upper bounds a 32-bit picture takes 268435456 bytes, which still fits a LONG.
    return input.width > 1 && input.height > 1 && input.width <= 8192 && input.height <= 8192;
}

class CVideoEncoderStream : public CMuxInputStream
{
public:
    HRESULT Open(const AM_MEDIA_TYPE& type, const WmVideoProfile& profile)
    {
        if (!PictureInputOf(type, m_input))
            return VFW_E_TYPE_NOT_ACCEPTED;
        const bool mpeg4 = profile.subtype == WM_SUBTYPE_MP4S;
        const AVCodec* codec = avcodec_find_encoder(mpeg4 ? AV_CODEC_ID_MPEG4 : AV_CODEC_ID_WMV2);
        m_context.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
        m_frame.reset(av_frame_alloc());
        if (!m_context || !m_frame)
            return E_OUTOFMEMORY;
        // The profile's size, else the input's; both codecs need even sizes.
        const LONG width = (profile.width > 0 ? profile.width : m_input.width) & ~1;
        const LONG height = (profile.height > 0 ? profile.height : m_input.height) & ~1;
        // The profile's rate comes first, then the one from the input's frame time: 400000 units
        // give 1e7 / 400000 = 25.
        double rate = profile.frameRate;
        if (!(rate > 0) && m_input.frameTime > 0)
            rate = 1e7 / static_cast<double>(m_input.frameTime);
        // Written as a negation so that NaN falls back to 25 as well.
        if (!(rate > 0 && rate <= 240))
            rate = 25;
        // One tick per frame: 25 frames a second give a time base of 1/25.
        m_timeBase = av_inv_q(av_d2q(rate, 100000));
        AVCodecContext& context = *m_context;
        context.width = width;
        context.height = height;
        context.pix_fmt = AV_PIX_FMT_YUV420P;
        context.time_base = m_timeBase;
        context.framerate = av_inv_q(m_timeBase);
        context.bit_rate = profile.bitrate > 0 ? profile.bitrate : kDefaultVideoBitrate;
        // The key-frame interval in seconds.
        const double interval = profile.keyFrameInterval > 0 ? profile.keyFrameInterval : 10;
        // 10 seconds at 25 frames a second give 250 frames. The clamp keeps at least 1 for very
        // short intervals and at most 600 for long ones.
        context.gop_size = std::clamp(static_cast<int>(interval * rate), 1, 600);
        // Without B-frames the packets come out in the order of their time stamps.
        context.max_b_frames = 0;
        context.thread_count = 1;
        if (mpeg4) {
            context.codec_tag = FourccOf("MP4S");
            // Puts the MPEG-4 headers into the codec's extradata, where the container can store
            // them once, instead of into the packets.
            context.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        int result = avcodec_open2(&context, codec, nullptr);
        if (result < 0)
            return FfmpegResult(result);
        m_frame->format = AV_PIX_FMT_YUV420P;
        m_frame->width = width;
        m_frame->height = height;
        result = av_frame_get_buffer(m_frame.get(), 0);
        if (result < 0)
            return FfmpegResult(result);
        m_scaler.reset(sws_getContext(m_input.width, m_input.height, m_input.format, width, height, AV_PIX_FMT_YUV420P,
                                      SWS_BICUBIC, nullptr, nullptr, nullptr));
        return m_scaler ? S_OK : E_FAIL;
    }

    HRESULT Describe(AVCodecParameters& parameters, AVRational& timeBase) const override
    {
        const int result = avcodec_parameters_from_context(&parameters, m_context.get());
        parameters.codec_tag = m_context->codec_tag;
        timeBase = m_timeBase;
        return result < 0 ? FfmpegResult(result) : S_OK;
    }

    HRESULT Packets(IMediaSample* sample, REFERENCE_TIME start, REFERENCE_TIME,
                    std::vector<PacketPtr>& packets) override
    {
        BYTE* data = nullptr;
        HRESULT hr = sample->GetPointer(&data);
        if (FAILED(hr))
            return hr;
        const uint8_t* planes[4] = {};
        int strides[4] = {};
        // Rows are padded to four bytes: 33 pixels of 24 bits are 99 bytes and take 100.
        const LONG rowBytes = ((m_input.width * m_input.bits + 31) / 32) * 4;
        LONG needed = rowBytes * m_input.height;
        if (m_input.format == AV_PIX_FMT_YUV420P) {
            const LONG chroma = (m_input.width / 2) * (m_input.height / 2);
            needed = m_input.width * m_input.height + 2 * chroma;
            planes[0] = data;
            // YV12 stores V first, while the scaler wants U at index 1. At 320 x 240, V starts at
            // byte 76800 and U at 96000, and the picture needs 115200 bytes.
            planes[m_input.swapChroma ? 2 : 1] = data + m_input.width * m_input.height;
            planes[m_input.swapChroma ? 1 : 2] = data + m_input.width * m_input.height + chroma;
            strides[0] = m_input.width;
            strides[1] = strides[2] = m_input.width / 2;
        } else if (m_input.bottomUp) {
            // Starting at the last row with a negative stride turns the picture upright while it
            // is scaled.
            planes[0] = data + rowBytes * (m_input.height - 1);
            strides[0] = -rowBytes;
        } else {
            planes[0] = data;
            strides[0] = rowBytes;
        }
        // A sample shorter than a picture is skipped.
        if (sample->GetActualDataLength() < needed)
            return S_OK;
        // The encoder may still hold a reference to the frame's buffer from an earlier call; the
        // frame then gets a new one instead of changing that picture.
        const int result = av_frame_make_writable(m_frame.get());
        if (result < 0)
            return FfmpegResult(result);
        sws_scale(m_scaler.get(), planes, strides, 0, m_input.height, m_frame->data, m_frame->linesize);
        // From 100-nanosecond units to frame ticks: with a time base of 1/25, a start of 2000000
        // becomes 5.
        int64_t pts = av_rescale_q(start, kUnits, m_timeBase);
        // The stamps have to rise strictly: if the last was 5 and this one comes out as 5 too, it
        // becomes 6.
        if (m_started && pts <= m_lastPts)
            pts = m_lastPts + 1;
        m_started = true;
        m_lastPts = pts;
        m_frame->pts = pts;
        return EncodeFrame(*m_context, m_frame.get(), packets);
    }

    // A null frame tells the encoder to give out what it still holds.
    HRESULT Drain(std::vector<PacketPtr>& packets) override { return EncodeFrame(*m_context, nullptr, packets); }

    bool IsVideo() const override { return true; }

private:
    PictureInput m_input;
    CodecContextPtr m_context;
    FramePtr m_frame;
    std::unique_ptr<SwsContext, FfmpegDeleter> m_scaler;
    AVRational m_timeBase{1, 25};
    bool m_started = false;
    int64_t m_lastPts = 0;
};

}  // namespace

bool IsUncompressedPictureType(const AM_MEDIA_TYPE& type)
{
    PictureInput input;
    return PictureInputOf(type, input);
}

HRESULT MakeVideoEncoderStream(const AM_MEDIA_TYPE& type, const WmVideoProfile& profile,
                               std::unique_ptr<CMuxInputStream>& stream)
{
    auto encoder = std::make_unique<CVideoEncoderStream>();
    const HRESULT hr = encoder->Open(type, profile);
    // When Open fails, stream stays as it was and the half-built encoder is freed here.
    if (SUCCEEDED(hr))
        stream = std::move(encoder);
    return hr;
}

HRESULT MakeWmaEncoderStream(const AM_MEDIA_TYPE& type, const WmAudioProfile& profile,
                             std::unique_ptr<CMuxInputStream>& stream)
{
    PcmFormat pcm;
    if (!PcmFormatOf(type, pcm))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // The profile describes the output, the media type the input. The encoder takes bits per
    // second, so 16000 bytes become 128000.
    const WAVEFORMATEX& wave = profile.Wave();
    return MakeWmaEncoderStream(pcm, wave.nSamplesPerSec, wave.nChannels, wave.nAvgBytesPerSec * 8, stream);
}
