#include "AudioFileReader.h"

#include "FfmpegDeleter.h"
#include "UniqueHandle.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <memory>

namespace {

// A headerless file is decoded in packets of this size: whole codes of every
// G.726 size (2 to 5 bytes hold 8 codes) and whole 16-bit stereo frames.
constexpr DWORD kHeaderlessPacketBytes = 1020 * 16;

std::string Utf8Of(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? static_cast<size_t>(size) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(utf8.size() - 1);
    return utf8;
}

class CDecoder
{
public:
    HRESULT Open(const AVCodecParameters& parameters, PcmClip& clip)
    {
        const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
        if (!codec)
            return E_INVALIDARG;
        m_context.reset(avcodec_alloc_context3(codec));
        if (!m_context || avcodec_parameters_to_context(m_context.get(), &parameters) < 0 ||
            avcodec_open2(m_context.get(), codec, nullptr) < 0)
            return E_INVALIDARG;
        if (m_context->sample_rate <= 0 || m_context->ch_layout.nb_channels <= 0)
            return E_INVALIDARG;
        clip.sampleRate = static_cast<DWORD>(m_context->sample_rate);
        clip.channels = static_cast<WORD>(std::min(m_context->ch_layout.nb_channels, 2));
        clip.samples.clear();
        m_frame.reset(av_frame_alloc());
        return m_frame ? S_OK : E_OUTOFMEMORY;
    }

    // A packet in (null: the end), its frames converted into the clip.
    HRESULT Decode(const AVPacket* packet, PcmClip& clip)
    {
        const int sent = avcodec_send_packet(m_context.get(), packet);
        if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA && sent != AVERROR_EOF)
            return E_FAIL;
        for (;;) {
            const int received = avcodec_receive_frame(m_context.get(), m_frame.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return S_OK;
            if (received < 0)
                return E_FAIL;
            const HRESULT hr = Convert(*m_frame, clip);
            av_frame_unref(m_frame.get());
            if (FAILED(hr))
                return hr;
        }
    }

private:
    HRESULT Convert(const AVFrame& frame, PcmClip& clip)
    {
        if (!m_resampler || frame.format != m_format || frame.sample_rate != m_rate) {
            AVChannelLayout out{};
            av_channel_layout_default(&out, clip.channels);
            AVChannelLayout in{};
            if (av_channel_layout_copy(&in, &frame.ch_layout) < 0)
                return E_FAIL;
            SwrContext* raw = nullptr;
            const int made = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_S16, static_cast<int>(clip.sampleRate), &in,
                                                 static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0,
                                                 nullptr);
            av_channel_layout_uninit(&in);
            if (made < 0)
                return E_FAIL;
            m_resampler.reset(raw);
            if (swr_init(m_resampler.get()) < 0)
                return E_FAIL;
            m_format = frame.format;
            m_rate = frame.sample_rate;
        }
        const int capacity = swr_get_out_samples(m_resampler.get(), frame.nb_samples);
        if (capacity < 0)
            return E_FAIL;
        const size_t at = clip.samples.size();
        clip.samples.resize(at + static_cast<size_t>(capacity) * clip.channels);
        auto* out = reinterpret_cast<uint8_t*>(clip.samples.data() + at);
        const int done = swr_convert(m_resampler.get(), &out, capacity,
                                     const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
        if (done < 0)
            return E_FAIL;
        clip.samples.resize(at + static_cast<size_t>(done) * clip.channels);
        return S_OK;
    }

    std::unique_ptr<AVCodecContext, FfmpegDeleter> m_context;
    std::unique_ptr<AVFrame, FfmpegDeleter> m_frame;
    std::unique_ptr<SwrContext, FfmpegDeleter> m_resampler;
    int m_format = -1;
    int m_rate = 0;
};

// S_OK for a file that exists and is no folder.
HRESULT CheckReadable(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return HRESULT_FROM_WIN32(GetLastError());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    return S_OK;
}

AVCodecID CodecOf(HeaderlessCoding coding)
{
    switch (coding) {
    case HeaderlessCoding::G726:
        return AV_CODEC_ID_ADPCM_G726LE;
    case HeaderlessCoding::DialogicAdpcm:
        return AV_CODEC_ID_ADPCM_IMA_OKI;
    case HeaderlessCoding::Pcm16:
        break;
    }
    return AV_CODEC_ID_PCM_S16LE;
}

int FirstAudioStream(const AVFormatContext& format)
{
    for (unsigned index = 0; index < format.nb_streams; ++index)
        if (format.streams[index]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            return static_cast<int>(index);
    return -1;
}

}  // namespace

HRESULT ReadAudioFile(const std::wstring& path, PcmClip& clip, const ProgressCallback& progress)
{
    if (const HRESULT hr = CheckReadable(path); FAILED(hr))
        return hr;

    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, Utf8Of(path).c_str(), nullptr, nullptr) < 0)
        return E_INVALIDARG;
    std::unique_ptr<AVFormatContext, FfmpegInputCloser> format(raw);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return E_INVALIDARG;
    const int index = FirstAudioStream(*format);
    if (index < 0)
        return E_INVALIDARG;

    PcmClip decoded;
    CDecoder decoder;
    HRESULT hr = decoder.Open(*format->streams[index]->codecpar, decoded);
    if (FAILED(hr))
        return hr;
    std::unique_ptr<AVPacket, FfmpegDeleter> packet(av_packet_alloc());
    if (!packet)
        return E_OUTOFMEMORY;
    const int64_t size = format->pb ? avio_size(format->pb) : 0;
    int reported = -1;
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == index)
            hr = decoder.Decode(packet.get(), decoded);
        av_packet_unref(packet.get());
        if (FAILED(hr))
            return hr;
        const int percent = size > 0 ? static_cast<int>(avio_tell(format->pb) * 100 / size) : 0;
        if (progress && percent != reported && percent < 100)
            progress(reported = percent);
    }
    hr = decoder.Decode(nullptr, decoded);
    if (FAILED(hr))
        return hr;
    if (progress)
        progress(100);
    clip = std::move(decoded);
    return S_OK;
}

HRESULT ReadHeaderlessAudioFile(const std::wstring& path, const HeaderlessFormat& format, PcmClip& clip,
                                const ProgressCallback& progress)
{
    if (const HRESULT hr = CheckReadable(path); FAILED(hr))
        return hr;
    const HANDLE opened = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return HRESULT_FROM_WIN32(GetLastError());
    const UniqueKernelHandle file(opened);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(opened, &size))
        return HRESULT_FROM_WIN32(GetLastError());

    std::unique_ptr<AVCodecParameters, FfmpegDeleter> parameters(avcodec_parameters_alloc());
    if (!parameters)
        return E_OUTOFMEMORY;
    parameters->codec_type = AVMEDIA_TYPE_AUDIO;
    parameters->codec_id = CodecOf(format.coding);
    parameters->sample_rate = static_cast<int>(format.sampleRate);
    av_channel_layout_default(&parameters->ch_layout, format.channels);
    parameters->bits_per_coded_sample = format.bitsPerCode;
    PcmClip decoded;
    CDecoder decoder;
    HRESULT hr = decoder.Open(*parameters, decoded);
    if (FAILED(hr))
        return hr;

    std::unique_ptr<AVPacket, FfmpegDeleter> packet(av_packet_alloc());
    if (!packet)
        return E_OUTOFMEMORY;
    LONGLONG done = 0;
    int reported = -1;
    for (;;) {
        if (av_new_packet(packet.get(), static_cast<int>(kHeaderlessPacketBytes)) < 0)
            return E_OUTOFMEMORY;
        DWORD read = 0;
        if (!ReadFile(opened, packet->data, kHeaderlessPacketBytes, &read, nullptr))
            return HRESULT_FROM_WIN32(GetLastError());
        if (!read)
            break;
        packet->size = static_cast<int>(read);
        hr = decoder.Decode(packet.get(), decoded);
        av_packet_unref(packet.get());
        if (FAILED(hr))
            return hr;
        done += read;
        const int percent = static_cast<int>(done * 100 / std::max<LONGLONG>(size.QuadPart, 1));
        if (progress && percent != reported && percent < 100)
            progress(reported = percent);
    }
    hr = decoder.Decode(nullptr, decoded);
    if (FAILED(hr))
        return hr;
    if (progress)
        progress(100);
    clip = std::move(decoded);
    return S_OK;
}
