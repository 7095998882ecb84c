/*
 * Decodes compressed audio and appends it to a string as 16-bit PCM of one fixed format. Decode
 * passes the bytes to the codec stream, whole or cut by DecodeFrames; decoded frames come back
 * through the sink from ConvertInto to Convert, which readies the resampler and has Resample write
 * the output. Rate and channels are converted in float, with gain and clamping last. Open has to
 * come first: Decode and Drain return E_UNEXPECTED while the codec has no context.
 */
#include "FfmpegAudioStream.h"

#include "PcmChannelLayout.h"

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Caps what Probe reports: a stream of 10 channels is offered as 8, and the resampler then
// converts to the connected count.
const WORD kMostChannels = 8;

// A codec context of the setup's codec with its configuration, opened with the options.
int OpenContext(const AudioStreamSetup& setup, const std::map<std::string, std::string>& options,
                CodecContextPtr& context)
{
    int error = CFfmpegCodecStream::NewContext(setup.codec, setup.extradata, context);
    if (error < 0)
        return error;
    AVDictionary* dictionary = nullptr;
    for (const auto& option : options)
        av_dict_set(&dictionary, option.first.c_str(), option.second.c_str(), 0);
    // avcodec_open2 takes the options it knows out of the dictionary and leaves the others there,
    // so an unknown name does not make the open fail. What is left has to be freed in either case.
    error = avcodec_open2(context.get(), context->codec, &dictionary);
    av_dict_free(&dictionary);
    return error;
}

// A layout with its channels in order; a count without an order gets the default layout.
AVChannelLayout OrderedLayout(const AVChannelLayout& layout)
{
    AVChannelLayout result = {};
    // The default layout depends on the count alone, such as stereo for 2. The caller has to
    // uninit the result, since a copied layout can own memory.
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_copy(&result, &layout) < 0)
        av_channel_layout_default(&result, layout.nb_channels);
    return result;
}

}  // namespace

CFfmpegAudioStream::CFfmpegAudioStream() = default;
CFfmpegAudioStream::~CFfmpegAudioStream() = default;

bool CFfmpegAudioStream::Probe(const AudioStreamSetup& setup, PcmFormat& format)
{
    CodecContextPtr context;
    if (OpenContext(setup, {}, context) < 0)
        return false;
    format = PcmFormat{48000, 2, 16, 0};
    if (context->sample_rate > 0)
        format.sampleRate = static_cast<DWORD>(context->sample_rate);
    else if (setup.sampleRate)
        format.sampleRate = setup.sampleRate;
    // Rate and channels are settled separately, so a codec that knows only its rate still gets the
    // channel count from the setup.
    if (context->ch_layout.nb_channels > 0)
        format.channels = static_cast<WORD>(context->ch_layout.nb_channels);
    else if (setup.channels)
        format.channels = setup.channels;
    format.channels = std::min(format.channels, kMostChannels);
    return true;
}

HRESULT CFfmpegAudioStream::Open(const AudioStreamSetup& setup, const PcmFormat& output,
                                 const AudioDecodingOptions& options)
{
    CodecContextPtr context;
    const int error = OpenContext(setup, options.codec, context);
    if (error < 0)
        return error == AVERROR_DECODER_NOT_FOUND ? VFW_E_UNSUPPORTED_AUDIO : FfmpegResult(error);
    const HRESULT hr = m_codec.Start(std::move(context), setup.extradata.empty());
    if (FAILED(hr))
        return hr;
    m_packetHeader = setup.packetHeader;
    m_frameSizeOf = setup.frameSizeOf;
    m_output = output;
    // Decibels to an amplitude factor: 0 dB gives 1, -20 dB gives 0.1, and 6 dB about 2.
    m_gain = static_cast<float>(std::pow(10.0, options.gainDb / 20));
    return S_OK;
}

HRESULT CFfmpegAudioStream::Decode(const BYTE* data, size_t size, std::string& output)
{
    if (!m_codec.Context())
        return E_UNEXPECTED;
    // A frame size function takes precedence; the packet header is not put in front on that path.
    if (m_frameSizeOf)
        return DecodeFrames(data, size, output);
    // The header goes before each sample's bytes, so every packet handed to the codec stream
    // starts with it.
    m_sample.assign(m_packetHeader.begin(), m_packetHeader.end());
    m_sample.insert(m_sample.end(), data, data + size);
    return m_codec.Decode(m_sample.data(), m_sample.size(), AV_NOPTS_VALUE, ConvertInto(output));
}

HRESULT CFfmpegAudioStream::DecodeFrames(const BYTE* data, size_t size, std::string& output)
{
    m_partialFrame.insert(m_partialFrame.end(), data, data + size);
    const CFfmpegCodecStream::FrameSink sink = ConvertInto(output);
    size_t at = 0;
    HRESULT hr = S_OK;
    while (SUCCEEDED(hr) && at < m_partialFrame.size()) {
        // The first byte of a frame alone tells its size. With 50 bytes buffered and frames of 32,
        // one frame is decoded and 18 bytes wait for the next sample to complete them.
        const size_t frame = m_frameSizeOf(m_partialFrame[at]);
        if (m_partialFrame.size() - at < frame)
            break;
        hr = m_codec.DecodePacket(m_partialFrame.data() + at, frame, sink);
        // Advances even when decoding failed, so the failed frame is erased below and not tried
        // again.
        at += frame;
    }
    m_partialFrame.erase(m_partialFrame.begin(), m_partialFrame.begin() + at);
    return hr;
}

HRESULT CFfmpegAudioStream::Drain(std::string& output)
{
    if (!m_codec.Context())
        return E_UNEXPECTED;
    if (!m_partialFrame.empty()) {
        // A frame that the stream cut off.
        m_codec.CountRejectedPacket();
        m_partialFrame.clear();
    }
    // The codec goes first, because its last frames still pass through the resampler and add to
    // what that holds back. Without any decoded frame there is no resampler to empty.
    HRESULT hr = m_codec.Drain(ConvertInto(output));
    if (SUCCEEDED(hr) && m_resampler)
        hr = Resample(nullptr, 0, output);
    return hr;
}

CFfmpegCodecStream::FrameSink CFfmpegAudioStream::ConvertInto(std::string& output)
{
    // The sink refers to the caller's string, so it must not outlive the call that made it.
    return [this, &output](const AVFrame& frame) { return Convert(&frame, output); };
}

HRESULT CFfmpegAudioStream::Convert(const AVFrame* frame, std::string& output)
{
    // An empty frame neither sets up the resampler nor counts as decoded audio.
    if (frame->nb_samples <= 0)
        return S_OK;
    const HRESULT hr = PrepareResampler(frame, output);
    if (FAILED(hr))
        return hr;
    m_decodedAudio = true;
    return Resample(frame->extended_data, frame->nb_samples, output);
}

HRESULT CFfmpegAudioStream::PrepareResampler(const AVFrame* frame, std::string& output)
{
    const int rate = frame->sample_rate > 0 ? frame->sample_rate : m_codec.Context()->sample_rate;
    // The resampler is kept while format, rate and channel count stay the same, since it carries
    // samples over from one frame to the next.
    if (m_resampler && frame->format == m_resamplerFormat && rate == m_resamplerRate &&
        frame->ch_layout.nb_channels == m_resamplerChannels)
        return S_OK;
    if (m_resampler) {
        // The stream changed: what the old conversion held back goes first.
        const HRESULT hr = Resample(nullptr, 0, output);
        if (FAILED(hr))
            return hr;
    }
    // Dropped before the checks, so that after a failure the next frame sets up a new one instead
    // of meeting the old conversion.
    m_resampler.reset();
    if (rate <= 0 || frame->ch_layout.nb_channels <= 0)
        return E_FAIL;
    AVChannelLayout inLayout = OrderedLayout(frame->ch_layout);
    AVChannelLayout outLayout = ChannelLayoutOf(m_output);
    SwrContext* resampler = nullptr;
    // The output stays in float, so that the gain is applied before the samples are rounded to 16
    // bits.
    int error = swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_FLT, static_cast<int>(m_output.sampleRate),
                                    &inLayout, static_cast<AVSampleFormat>(frame->format), rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    // Owned from here on, so a failure of swr_init releases it too.
    m_resampler.reset(resampler);
    if (error >= 0)
        error = swr_init(resampler);
    if (error < 0) {
        m_resampler.reset();
        return FfmpegResult(error);
    }
    m_resamplerFormat = frame->format;
    m_resamplerRate = rate;
    m_resamplerChannels = frame->ch_layout.nb_channels;
    return S_OK;
}

HRESULT CFfmpegAudioStream::Resample(const uint8_t* const* data, int frames, std::string& output)
{
    // An upper bound per channel that includes samples held from earlier calls; the count really
    // written is what swr_convert returns. Null data with 0 frames flushes the held samples.
    const int capacity = swr_get_out_samples(m_resampler.get(), frames);
    if (capacity < 0)
        return FfmpegResult(capacity);
    m_converted.resize(static_cast<size_t>(capacity) * m_output.channels);
    uint8_t* out = reinterpret_cast<uint8_t*>(m_converted.data());
    const int produced = swr_convert(m_resampler.get(), &out, capacity, const_cast<const uint8_t**>(data), frames);
    if (produced < 0)
        return FfmpegResult(produced);
    // Into 16 bits, with the gain, held within the range.
    const size_t samples = static_cast<size_t>(produced) * m_output.channels;
    // Appends, since one call may bring several decoded frames or a flush ahead of a new format.
    const size_t offset = output.size();
    output.resize(offset + samples * sizeof(int16_t));
    for (size_t i = 0; i < samples; ++i) {
        // At a gain of 1, 0.5 becomes 16384, while 1.0 becomes 32768 and is clamped to 32767;
        // without the clamp, the narrowing would wrap it to -32768.
        const long value = std::lrint(m_converted[i] * m_gain * 32768.0f);
        const auto sample = static_cast<int16_t>(std::clamp<long>(value, -32768, 32767));
        std::memcpy(&output[offset + i * sizeof(sample)], &sample, sizeof(sample));
    }
    return S_OK;
}
