#include "WmEncoderStreams.h"

#include "FfmpegCodecStream.h"
#include "PcmFormat.h"
#include "StandInTypes.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr AVRational kUnits = {1, 10000000};
constexpr int64_t kDefaultVideoBitrate = 800000;

using FramePtr = std::unique_ptr<AVFrame, FfmpegDeleter>;

// Takes every packet the encoder has ready.
HRESULT TakePackets(AVCodecContext& context, std::vector<PacketPtr>& packets)
{
    for (;;) {
        PacketPtr packet(av_packet_alloc());
        if (!packet)
            return E_OUTOFMEMORY;
        const int result = avcodec_receive_packet(&context, packet.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return S_OK;
        if (result < 0)
            return FfmpegResult(result);
        packets.push_back(std::move(packet));
    }
}

HRESULT Encode(AVCodecContext& context, const AVFrame* frame, std::vector<PacketPtr>& packets)
{
    const int result = avcodec_send_frame(&context, frame);
    if (result < 0 && result != AVERROR_EOF)
        return FfmpegResult(result);
    return TakePackets(context, packets);
}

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
        double rate = profile.frameRate;
        if (!(rate > 0) && m_input.frameTime > 0)
            rate = 1e7 / static_cast<double>(m_input.frameTime);
        if (!(rate > 0 && rate <= 240))
            rate = 25;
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
        context.gop_size = std::clamp(static_cast<int>(interval * rate), 1, 600);
        context.max_b_frames = 0;
        context.thread_count = 1;
        if (mpeg4) {
            context.codec_tag = FourccOf("MP4S");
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
        m_scaler.reset(sws_getContext(m_input.width, m_input.height, m_input.format, width, height,
                                      AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
        return m_scaler ? S_OK : E_FAIL;
    }

    HRESULT Describe(AVCodecParameters& parameters, AVRational& timeBase) const override
    {
        const int result = avcodec_parameters_from_context(&parameters, m_context.get());
        parameters.codec_tag = m_context->codec_tag;
        timeBase = m_timeBase;
        return result < 0 ? FfmpegResult(result) : S_OK;
    }

    HRESULT Packets(IMediaSample* sample, REFERENCE_TIME start, REFERENCE_TIME, std::vector<PacketPtr>& packets) override
    {
        BYTE* data = nullptr;
        HRESULT hr = sample->GetPointer(&data);
        if (FAILED(hr))
            return hr;
        const uint8_t* planes[4] = {};
        int strides[4] = {};
        const LONG rowBytes = ((m_input.width * m_input.bits + 31) / 32) * 4;
        LONG needed = rowBytes * m_input.height;
        if (m_input.format == AV_PIX_FMT_YUV420P) {
            const LONG chroma = (m_input.width / 2) * (m_input.height / 2);
            needed = m_input.width * m_input.height + 2 * chroma;
            planes[0] = data;
            planes[m_input.swapChroma ? 2 : 1] = data + m_input.width * m_input.height;
            planes[m_input.swapChroma ? 1 : 2] = data + m_input.width * m_input.height + chroma;
            strides[0] = m_input.width;
            strides[1] = strides[2] = m_input.width / 2;
        } else if (m_input.bottomUp) {
            planes[0] = data + rowBytes * (m_input.height - 1);
            strides[0] = -rowBytes;
        } else {
            planes[0] = data;
            strides[0] = rowBytes;
        }
        // A sample shorter than a picture is skipped.
        if (sample->GetActualDataLength() < needed)
            return S_OK;
        const int result = av_frame_make_writable(m_frame.get());
        if (result < 0)
            return FfmpegResult(result);
        sws_scale(m_scaler.get(), planes, strides, 0, m_input.height, m_frame->data, m_frame->linesize);
        int64_t pts = av_rescale_q(start, kUnits, m_timeBase);
        if (m_started && pts <= m_lastPts)
            pts = m_lastPts + 1;
        m_started = true;
        m_lastPts = pts;
        m_frame->pts = pts;
        return Encode(*m_context, m_frame.get(), packets);
    }

    HRESULT Drain(std::vector<PacketPtr>& packets) override { return Encode(*m_context, nullptr, packets); }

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

class CWmaEncoderStream : public CMuxInputStream
{
public:
    HRESULT Open(const PcmFormat& pcm, const WmAudioProfile& profile)
    {
        const WAVEFORMATEX& wave = profile.Wave();
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
        m_context.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
        if (!m_context)
            return E_OUTOFMEMORY;
        AVCodecContext& context = *m_context;
        const int channels = wave.nChannels == 1 ? 1 : 2;
        context.sample_rate = wave.nSamplesPerSec > 0 ? static_cast<int>(wave.nSamplesPerSec) : 44100;
        av_channel_layout_default(&context.ch_layout, channels);
        context.sample_fmt = AV_SAMPLE_FMT_FLTP;
        context.bit_rate = wave.nAvgBytesPerSec > 0 ? static_cast<int64_t>(wave.nAvgBytesPerSec) * 8 : 128000;
        context.time_base = {1, context.sample_rate};
        int result = avcodec_open2(&context, codec, nullptr);
        if (result < 0)
            return FfmpegResult(result);
        AVChannelLayout in{};
        av_channel_layout_default(&in, pcm.channels);
        SwrContext* resampler = nullptr;
        result = swr_alloc_set_opts2(&resampler, &context.ch_layout, AV_SAMPLE_FMT_FLTP, context.sample_rate, &in,
                                     AV_SAMPLE_FMT_S16, static_cast<int>(pcm.sampleRate), 0, nullptr);
        m_resampler.reset(resampler);
        if (result < 0 || (result = swr_init(resampler)) < 0)
            return FfmpegResult(result);
        m_pending.assign(static_cast<size_t>(channels), {});
        m_blockAlign = pcm.BlockAlign();
        return S_OK;
    }

    HRESULT Describe(AVCodecParameters& parameters, AVRational& timeBase) const override
    {
        const int result = avcodec_parameters_from_context(&parameters, m_context.get());
        timeBase = m_context->time_base;
        return result < 0 ? FfmpegResult(result) : S_OK;
    }

    HRESULT Packets(IMediaSample* sample, REFERENCE_TIME start, REFERENCE_TIME, std::vector<PacketPtr>& packets) override
    {
        BYTE* data = nullptr;
        HRESULT hr = sample->GetPointer(&data);
        if (FAILED(hr))
            return hr;
        if (!m_started) {
            m_nextPts = av_rescale_q(start, kUnits, m_context->time_base);
            m_started = true;
        }
        const int frames = sample->GetActualDataLength() / m_blockAlign;
        const uint8_t* in[] = {data};
        hr = Convert(in, frames);
        return SUCCEEDED(hr) ? EncodeFrames(false, packets) : hr;
    }

    HRESULT Drain(std::vector<PacketPtr>& packets) override
    {
        HRESULT hr = Convert(nullptr, 0);
        if (SUCCEEDED(hr))
            hr = EncodeFrames(true, packets);
        return SUCCEEDED(hr) ? Encode(*m_context, nullptr, packets) : hr;
    }

    bool IsVideo() const override { return false; }

private:
    HRESULT Convert(const uint8_t** in, int frames)
    {
        const int room = swr_get_out_samples(m_resampler.get(), frames);
        if (room <= 0)
            return S_OK;
        std::vector<std::vector<float>> out(m_pending.size(), std::vector<float>(static_cast<size_t>(room)));
        std::vector<uint8_t*> planes;
        for (auto& channel : out)
            planes.push_back(reinterpret_cast<uint8_t*>(channel.data()));
        const int made = swr_convert(m_resampler.get(), planes.data(), room, in, frames);
        if (made < 0)
            return FfmpegResult(made);
        for (size_t c = 0; c < out.size(); ++c)
            m_pending[c].insert(m_pending[c].end(), out[c].begin(), out[c].begin() + made);
        return S_OK;
    }

    // Whole frames of the encoder; at the end the last one padded with silence.
    HRESULT EncodeFrames(bool last, std::vector<PacketPtr>& packets)
    {
        const size_t frameSize = static_cast<size_t>(m_context->frame_size);
        if (last && !m_pending[0].empty())
            for (auto& channel : m_pending)
                channel.resize((channel.size() + frameSize - 1) / frameSize * frameSize, 0.0f);
        while (m_pending[0].size() >= frameSize) {
            FramePtr frame(av_frame_alloc());
            if (!frame)
                return E_OUTOFMEMORY;
            frame->format = AV_SAMPLE_FMT_FLTP;
            frame->nb_samples = static_cast<int>(frameSize);
            frame->sample_rate = m_context->sample_rate;
            int result = av_channel_layout_copy(&frame->ch_layout, &m_context->ch_layout);
            if (result >= 0)
                result = av_frame_get_buffer(frame.get(), 0);
            if (result < 0)
                return FfmpegResult(result);
            for (size_t c = 0; c < m_pending.size(); ++c) {
                std::copy_n(m_pending[c].begin(), frameSize, reinterpret_cast<float*>(frame->extended_data[c]));
                m_pending[c].erase(m_pending[c].begin(), m_pending[c].begin() + static_cast<ptrdiff_t>(frameSize));
            }
            frame->pts = m_nextPts;
            m_nextPts += static_cast<int64_t>(frameSize);
            const HRESULT hr = Encode(*m_context, frame.get(), packets);
            if (FAILED(hr))
                return hr;
        }
        return S_OK;
    }

    CodecContextPtr m_context;
    std::unique_ptr<SwrContext, FfmpegDeleter> m_resampler;
    std::vector<std::vector<float>> m_pending;
    int m_blockAlign = 1;
    bool m_started = false;
    int64_t m_nextPts = 0;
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
    if (SUCCEEDED(hr))
        stream = std::move(encoder);
    return hr;
}

HRESULT MakeWmaEncoderStream(const AM_MEDIA_TYPE& type, const WmAudioProfile& profile,
                             std::unique_ptr<CMuxInputStream>& stream)
{
    PcmFormat pcm;
    if (!PcmFormatOf(type, pcm) || pcm.bitsPerSample != 16 || pcm.channels < 1 || pcm.channels > 2)
        return VFW_E_TYPE_NOT_ACCEPTED;
    auto encoder = std::make_unique<CWmaEncoderStream>();
    const HRESULT hr = encoder->Open(pcm, profile);
    if (SUCCEEDED(hr))
        stream = std::move(encoder);
    return hr;
}
