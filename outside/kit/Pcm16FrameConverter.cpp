/*
 * Converts frames through a resampler that is kept for as long as the input format stays the same.
 * Convert compares each frame with the remembered input, drains and rebuilds on a change, then
 * lets Run append the result to the caller's vector. Drain is also the call to make after the last
 * frame.
 */
#include "Pcm16FrameConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

CPcm16FrameConverter::CPcm16FrameConverter(int sampleRate, int channels)
    : m_sampleRate(sampleRate), m_channels(channels)
{
}

CPcm16FrameConverter::~CPcm16FrameConverter()
{
    av_channel_layout_uninit(&m_inLayout);
}

bool CPcm16FrameConverter::Convert(const AVFrame& frame, std::vector<int16_t>& pcm)
{
    // The order matters: Drain has to empty the old resampler before Rebuild destroys it.
    if (!Follows(frame) && (!Drain(pcm) || !Rebuild(frame)))
        return false;
    return Run(const_cast<const uint8_t* const*>(frame.extended_data), frame.nb_samples, pcm);
}

bool CPcm16FrameConverter::Drain(std::vector<int16_t>& pcm)
{
    // Null input makes the resampler give up its delayed samples; before the first frame there are
    // none, which counts as success.
    return !m_resampler || Run(nullptr, 0, pcm);
}

bool CPcm16FrameConverter::Follows(const AVFrame& frame) const
{
    return m_resampler && frame.format == m_inFormat && frame.sample_rate == m_inRate &&
           av_channel_layout_compare(&frame.ch_layout, &m_inLayout) == 0;
}

bool CPcm16FrameConverter::Rebuild(const AVFrame& frame)
{
    // Dropped first, so after a failure Follows is false and the next frame tries again.
    m_resampler.reset();
    av_channel_layout_uninit(&m_inLayout);
    if (frame.sample_rate <= 0 || frame.ch_layout.nb_channels <= 0 || m_sampleRate <= 0 || m_channels <= 0)
        return false;
    AVChannelLayout in{};
    // Such a layout knows only its channel count, so the default positions for that count are
    // used.
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, frame.ch_layout.nb_channels);
    else if (av_channel_layout_copy(&in, &frame.ch_layout) < 0)
        return false;
    AVChannelLayout out{};
    av_channel_layout_default(&out, m_channels);
    SwrContext* raw = nullptr;
    const int made = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_S16, m_sampleRate, &in,
                                         static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    std::unique_ptr<SwrContext, FfmpegDeleter> resampler(raw);
    if (made < 0)
        return false;
    // FFmpeg's own mix lowers a centre channel by 3 dB on either side.
    const std::vector<double> mono(static_cast<size_t>(m_channels), 1.0);
    // One factor per output channel, all 1.0; it has to be set before swr_init.
    if (frame.ch_layout.nb_channels == 1 && swr_set_matrix(resampler.get(), mono.data(), 1) < 0)
        return false;
    // Keeps the frame's own layout, not the substituted one, so that Follows matches the next
    // frame.
    if (swr_init(resampler.get()) < 0 || av_channel_layout_copy(&m_inLayout, &frame.ch_layout) < 0)
        return false;
    m_resampler = std::move(resampler);
    m_inFormat = frame.format;
    m_inRate = frame.sample_rate;
    return true;
}

bool CPcm16FrameConverter::Run(const uint8_t* const* data, int frames, std::vector<int16_t>& pcm)
{
    const int capacity = swr_get_out_samples(m_resampler.get(), frames);
    if (capacity < 0)
        return false;
    const size_t at = pcm.size();
    // Grows to the upper bound, then trims. With 100 values present, stereo and a capacity of 1056
    // frames, it grows to 2212; 1024 frames converted leave 2148.
    pcm.resize(at + static_cast<size_t>(capacity) * static_cast<size_t>(m_channels));
    auto* out = reinterpret_cast<uint8_t*>(pcm.data() + at);
    const int done = swr_convert(m_resampler.get(), &out, capacity, const_cast<const uint8_t**>(data), frames);
    if (done < 0) {
        pcm.resize(at);
        return false;
    }
    pcm.resize(at + static_cast<size_t>(done) * static_cast<size_t>(m_channels));
    return true;
}
