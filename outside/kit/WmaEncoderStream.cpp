/*
 * Resamples 16-bit PCM to planar float at the encoder's rate and channels, collects it per
 * channel, and cuts it into frames of the size the WMA encoder demands. Open must succeed before
 * anything else is called; Packets then takes the samples in order, and Drain comes last to flush
 * the resampler, the padded remainder and the encoder. Timestamps come from the first sample's
 * start time and from then on from the count of samples encoded.
 */
#include "WmaEncoderStream.h"

#include "FfmpegCodecStream.h"
#include "FfmpegEncode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswresample/swresample.h>
}

#include <algorithm>

namespace {

// DirectShow reference time, in units of 100 nanoseconds.
constexpr AVRational kUnits = {1, 10000000};

using FramePtr = std::unique_ptr<AVFrame, FfmpegDeleter>;

// The pending buffers link the two halves: Convert appends to them and EncodeFrames takes whole
// frames from their front. All channels hold the same number of samples, so the first one's size
// stands for all.
class CWmaEncoderStream : public CMuxInputStream
{
public:
    HRESULT Open(const PcmFormat& pcm, DWORD sampleRate, WORD outChannels, DWORD bitsPerSecond)
    {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
        m_context.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
        if (!m_context)
            return E_OUTOFMEMORY;
        AVCodecContext& context = *m_context;
        // Any count other than 1 becomes stereo, and a rate or bit rate of 0 falls back to a
        // default.
        const int channels = outChannels == 1 ? 1 : 2;
        context.sample_rate = sampleRate > 0 ? static_cast<int>(sampleRate) : 44100;
        av_channel_layout_default(&context.ch_layout, channels);
        context.sample_fmt = AV_SAMPLE_FMT_FLTP;
        context.bit_rate = bitsPerSecond > 0 ? bitsPerSecond : 128000;
        // One tick is one output sample, which lets the timestamp advance by the frame size.
        context.time_base = {1, context.sample_rate};
        int result = avcodec_open2(&context, codec, nullptr);
        if (result < 0)
            return FfmpegResult(result);
        AVChannelLayout in{};
        av_channel_layout_default(&in, pcm.channels);
        SwrContext* resampler = nullptr;
        result = swr_alloc_set_opts2(&resampler, &context.ch_layout, AV_SAMPLE_FMT_FLTP, context.sample_rate, &in,
                                     AV_SAMPLE_FMT_S16, static_cast<int>(pcm.sampleRate), 0, nullptr);
        // Ownership is taken before the result is checked, so a failure below still frees the
        // resampler.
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

    HRESULT Packets(IMediaSample* sample, REFERENCE_TIME start, REFERENCE_TIME,
                    std::vector<PacketPtr>& packets) override
    {
        BYTE* data = nullptr;
        HRESULT hr = sample->GetPointer(&data);
        if (FAILED(hr))
            return hr;
        if (!m_started) {
            // A first start of 5000000 (half a second) becomes 22050 at 44100 Hz. Later start
            // times are not read, so gaps between samples do not appear in the timestamps.
            m_nextPts = av_rescale_q(start, kUnits, m_context->time_base);
            m_started = true;
        }
        const int frames = sample->GetActualDataLength() / m_blockAlign;
        const uint8_t* in[] = {data};
        hr = Convert(in, frames);
        return SUCCEEDED(hr) ? EncodeFrames(false, packets) : hr;
    }

    // The order matters: the resampler's delayed samples must reach the pending buffers before the
    // last frame is padded, and the null frame that ends the encoding must follow every real one.
    HRESULT Drain(std::vector<PacketPtr>& packets) override
    {
        HRESULT hr = Convert(nullptr, 0);
        if (SUCCEEDED(hr))
            hr = EncodeFrames(true, packets);
        return SUCCEEDED(hr) ? EncodeFrame(*m_context, nullptr, packets) : hr;
    }

    bool IsVideo() const override { return false; }

private:
    // A null input with 0 frames makes the resampler give out what it still holds.
    HRESULT Convert(const uint8_t** in, int frames)
    {
        // An upper bound that includes samples buffered inside the resampler; swr_convert returns
        // how many were really written, and only those are kept.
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
                // In planar float each channel has its own array in extended_data, so the copy
                // goes channel by channel.
                std::copy_n(m_pending[c].begin(), frameSize, reinterpret_cast<float*>(frame->extended_data[c]));
                m_pending[c].erase(m_pending[c].begin(), m_pending[c].begin() + static_cast<ptrdiff_t>(frameSize));
            }
            frame->pts = m_nextPts;
            m_nextPts += static_cast<int64_t>(frameSize);
            const HRESULT hr = EncodeFrame(*m_context, frame.get(), packets);
            if (FAILED(hr))
                return hr;
        }
        return S_OK;
    }

    CodecContextPtr m_context;
    std::unique_ptr<SwrContext, FfmpegDeleter> m_resampler;
    // Resampled samples not yet encoded, one vector per output channel; less than a frame stays
    // here between calls.
    std::vector<std::vector<float>> m_pending;
    int m_blockAlign = 1;
    bool m_started = false;
    int64_t m_nextPts = 0;
};

}  // namespace

// The stream is assigned only on success; on failure the caller's pointer keeps what it had.
HRESULT MakeWmaEncoderStream(const PcmFormat& pcm, DWORD sampleRate, WORD channels, DWORD bitsPerSecond,
                             std::unique_ptr<CMuxInputStream>& stream)
{
    if (pcm.bitsPerSample != 16 || pcm.channels < 1 || pcm.channels > 2)
        return VFW_E_TYPE_NOT_ACCEPTED;
    auto encoder = std::make_unique<CWmaEncoderStream>();
    const HRESULT hr = encoder->Open(pcm, sampleRate, channels, bitsPerSecond);
    if (SUCCEEDED(hr))
        stream = std::move(encoder);
    return hr;
}
