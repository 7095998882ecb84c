/*
 * Decodes sound files into 16-bit PCM through FFmpeg, either by way of a container's demuxer or
 * straight from raw bytes in a given format. Both readers check the file, open a CDecoder, feed it
 * packets and end with a null packet that brings out what decoder and converter still hold. They
 * decode into a local clip and move it to the caller only on success, so a failure leaves the
 * caller's clip alone. The file's size serves both as the limit for the decoded length and, for
 * headerless files, as the base of the percentage.
 */
#include "AudioFileReader.h"

#include "FfmpegDeleter.h"
#include "Pcm16FrameConverter.h"
#include "UniqueHandle.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <memory>

namespace {

// A headerless file is decoded in packets of this size: whole codes of every
// G.726 size (2 to 5 bytes hold 8 codes) and whole 16-bit stereo frames.
constexpr DWORD kHeaderlessPacketBytes = 1020 * 16;

// FFmpeg takes file names as UTF-8 on Windows. The size asked for includes the terminating null,
// which is cut off at the end: "a.wav" needs 6 bytes and leaves 5. If the conversion fails, the
// size is 0 and the single placeholder byte is cut, giving an empty string.
std::string Utf8Of(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? static_cast<size_t>(size) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(utf8.size() - 1);
    return utf8;
}

// Sound decoded beyond this many frames for each byte of the file is refused
// as damage. Real encoders stay far below it even on digital silence (FFmpeg's
// FLAC about 290 frames a byte, its Vorbis about 390); a damaged or forged
// header makes a few bytes decode into minutes.
constexpr ULONGLONG kMaxFramesPerFileByte = 1024;

// One decoding run: Open once, Decode for each packet, then Decode with null. Open sets the clip's
// rate and channels, and Decode appends to that same clip.
class CDecoder
{
public:
    // The decoded length is bounded by what a file of fileBytes can hold.
    HRESULT Open(const AVCodecParameters& parameters, ULONGLONG fileBytes, PcmClip& clip)
    {
        const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
        if (!codec)
            return E_INVALIDARG;
        m_context.reset(avcodec_alloc_context3(codec));
        // The parameters are copied into the context before the codec is opened, since the decoder
        // reads its setup from there when opening.
        if (!m_context || avcodec_parameters_to_context(m_context.get(), &parameters) < 0 ||
            avcodec_open2(m_context.get(), codec, nullptr) < 0)
            return E_INVALIDARG;
        if (m_context->sample_rate < static_cast<int>(kMinSampleRate) || m_context->ch_layout.nb_channels <= 0)
            return E_INVALIDARG;
        clip.sampleRate = static_cast<DWORD>(m_context->sample_rate);
        // Mono stays mono and anything wider becomes stereo: 6 channels give 2. The converter is
        // built with this number, so it must be set first.
        clip.channels = static_cast<WORD>(std::min(m_context->ch_layout.nb_channels, 2));
        clip.samples.clear();
        m_converter = std::make_unique<CPcm16FrameConverter>(m_context->sample_rate, clip.channels);
        // A file of 1000 bytes may give up to 1,024,000 frames, about 23 seconds at 44.1 kHz.
        m_maxFrames = fileBytes * kMaxFramesPerFileByte;
        m_frame.reset(av_frame_alloc());
        return m_frame ? S_OK : E_OUTOFMEMORY;
    }

    // A packet in (null: the end), its frames converted into the clip.
    HRESULT Decode(const AVPacket* packet, PcmClip& clip)
    {
        const int sent = avcodec_send_packet(m_context.get(), packet);
        // Invalid data is let through, so one damaged packet is skipped instead of ending the
        // whole read. The loop below still collects any frames that are ready.
        if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA && sent != AVERROR_EOF)
            return E_FAIL;
        // One packet can give no frame, one or several. Draining until EAGAIN leaves the decoder
        // ready to take the next packet.
        for (;;) {
            const int received = avcodec_receive_frame(m_context.get(), m_frame.get());
            if (received == AVERROR(EAGAIN))
                return S_OK;
            // Comes only after the null packet. The converter may still hold samples, which Drain
            // appends before the length is checked for the last time.
            if (received == AVERROR_EOF)
                return m_converter->Drain(clip.samples) ? Bounded(clip) : E_FAIL;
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
        // Checked for each frame as well as in Open, because the rate can change within a stream.
        if (frame.sample_rate < static_cast<int>(kMinSampleRate))
            return E_INVALIDARG;
        return m_converter->Convert(frame, clip.samples) ? Bounded(clip) : E_FAIL;
    }

    // Runs after each converted frame, so a file that decodes into far too much is stopped early
    // and not after it has filled the memory.
    HRESULT Bounded(const PcmClip& clip) const { return clip.Frames() > m_maxFrames ? E_INVALIDARG : S_OK; }

    std::unique_ptr<AVCodecContext, FfmpegDeleter> m_context;
    std::unique_ptr<AVFrame, FfmpegDeleter> m_frame;
    std::unique_ptr<CPcm16FrameConverter> m_converter;
    ULONGLONG m_maxFrames = 0;
};

// S_OK for a file that exists and is no folder, with its size.
HRESULT CheckReadable(const std::wstring& path, ULONGLONG& size)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return HRESULT_FROM_WIN32(GetLastError());
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    // The high half is widened before the shift; a 32-bit value could not be shifted by 32. High 1
    // and low 0 give 4 GiB.
    size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return S_OK;
}

// The choice fixes the bit order too: the LE variant of G.726 takes codes from the lowest bit on.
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
    // Cover pictures and video are streams as well, so the sound need not be stream 0.
    for (unsigned index = 0; index < format.nb_streams; ++index)
        if (format.streams[index]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            return static_cast<int>(index);
    return -1;
}

}  // namespace

HRESULT ReadAudioFile(const std::wstring& path, PcmClip& clip, const ProgressCallback& progress)
{
    ULONGLONG fileBytes = 0;
    if (const HRESULT hr = CheckReadable(path, fileBytes); FAILED(hr))
        return hr;

    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, Utf8Of(path).c_str(), nullptr, nullptr) < 0)
        return E_INVALIDARG;
    // Takes over only after success: avformat_open_input frees the context itself when it fails.
    std::unique_ptr<AVFormatContext, FfmpegInputCloser> format(raw);
    // Some containers tell too little in their header, so packets are probed to complete the codec
    // parameters before the stream is chosen.
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return E_INVALIDARG;
    const int index = FirstAudioStream(*format);
    if (index < 0)
        return E_INVALIDARG;

    PcmClip decoded;
    CDecoder decoder;
    HRESULT hr = decoder.Open(*format->streams[index]->codecpar, fileBytes, decoded);
    if (FAILED(hr))
        return hr;
    std::unique_ptr<AVPacket, FfmpegDeleter> packet(av_packet_alloc());
    if (!packet)
        return E_OUTOFMEMORY;
    const int64_t size = format->pb ? avio_size(format->pb) : 0;
    int reported = -1;
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        // Packets of other streams are dropped, but they still count in the percentage, which
        // follows the position in the file.
        if (packet->stream_index == index)
            hr = decoder.Decode(packet.get(), decoded);
        av_packet_unref(packet.get());
        if (FAILED(hr))
            return hr;
        // At byte 5000 of 20000 this gives 25. An unknown size comes back as zero or negative and
        // gives 0.
        const int percent = size > 0 ? static_cast<int>(avio_tell(format->pb) * 100 / size) : 0;
        // Each new value is reported once. 100 is held back until the decoder has been drained.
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
    ULONGLONG fileBytes = 0;
    if (const HRESULT hr = CheckReadable(path, fileBytes); FAILED(hr))
        return hr;
    // Sharing for reading only keeps others from writing to the file while it is read.
    const HANDLE opened = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return HRESULT_FROM_WIN32(GetLastError());
    const UniqueKernelHandle file(opened);

    std::unique_ptr<AVCodecParameters, FfmpegDeleter> parameters(avcodec_parameters_alloc());
    if (!parameters)
        return E_OUTOFMEMORY;
    // With no header to read, these fields are all that the decoder learns about the sound. The
    // bits per code matter to G.726, whose codes differ in size.
    parameters->codec_type = AVMEDIA_TYPE_AUDIO;
    parameters->codec_id = CodecOf(format.coding);
    parameters->sample_rate = static_cast<int>(format.sampleRate);
    av_channel_layout_default(&parameters->ch_layout, format.channels);
    parameters->bits_per_coded_sample = format.bitsPerCode;
    PcmClip decoded;
    CDecoder decoder;
    HRESULT hr = decoder.Open(*parameters, fileBytes, decoded);
    if (FAILED(hr))
        return hr;

    std::unique_ptr<AVPacket, FfmpegDeleter> packet(av_packet_alloc());
    if (!packet)
        return E_OUTOFMEMORY;
    ULONGLONG done = 0;
    int reported = -1;
    for (;;) {
        // The buffer is allocated anew for each round because av_packet_unref releases it after
        // decoding.
        if (av_new_packet(packet.get(), static_cast<int>(kHeaderlessPacketBytes)) < 0)
            return E_OUTOFMEMORY;
        DWORD read = 0;
        if (!ReadFile(opened, packet->data, kHeaderlessPacketBytes, &read, nullptr))
            return HRESULT_FROM_WIN32(GetLastError());
        if (!read)
            break;
        // The last read is usually shorter, and without this the unused rest of the buffer would
        // be decoded as sound.
        packet->size = static_cast<int>(read);
        hr = decoder.Decode(packet.get(), decoded);
        av_packet_unref(packet.get());
        if (FAILED(hr))
            return hr;
        done += read;
        // The divisor is at least 1, since the size was taken before the file was opened and may
        // be 0.
        const int percent = static_cast<int>(done * 100 / std::max<ULONGLONG>(fileBytes, 1));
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
