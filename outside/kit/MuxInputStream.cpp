/*
 * Maps a DirectShow media type to an FFmpeg codec id and copies samples of that type into packets
 * without encoding them again. MakePassThroughStream first asks MuxCodecOf, and only an accepted
 * type reaches the stream's constructor, which relies on those checks. The stream keeps its own
 * copy of the format, so Describe and Packets no longer need the media type. Both take their time
 * base from the same helper, which keeps packet times in step with what the muxer was told.
 */
#include "MuxInputStream.h"

#include "FfmpegAudioTypes.h"
#include "FfmpegVideoTypes.h"
#include "Mp3Frames.h"
#include "StandInTypes.h"

#include <dvdmedia.h>
#include <mmreg.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>

namespace {

// Reference times count 100-ns units; packet times are rescaled from this base.
constexpr AVRational kUnits = {1, 10000000};

// Null for a type that is not audio, so callers must test the result unless the type was accepted
// before.
const WAVEFORMATEX* WaveOf(const AM_MEDIA_TYPE& type)
{
    return type.majortype == MEDIATYPE_Audio ? FormatBlockAs<WAVEFORMATEX>(type, FORMAT_WaveFormatEx) : nullptr;
}

AVCodecID VideoCodecOf(DWORD fourcc)
{
    static const struct
    {
        const char* fourcc;
        AVCodecID codec;
    } kCodecs[] = {
        {"MP4V", AV_CODEC_ID_MPEG4}, {"MP4S", AV_CODEC_ID_MPEG4}, {"M4S2", AV_CODEC_ID_MPEG4},
        {"DIVX", AV_CODEC_ID_MPEG4}, {"DX50", AV_CODEC_ID_MPEG4}, {"XVID", AV_CODEC_ID_MPEG4},
        {"FMP4", AV_CODEC_ID_MPEG4}, {"QVM2", AV_CODEC_ID_MPEG4}, {"H264", AV_CODEC_ID_H264},
        {"X264", AV_CODEC_ID_H264},  {"AVC1", AV_CODEC_ID_H264},  {"MJPG", AV_CODEC_ID_MJPEG},
        {"FLV1", AV_CODEC_ID_FLV1},  {"H263", AV_CODEC_ID_H263},  {"S263", AV_CODEC_ID_H263},
        {"WMV2", AV_CODEC_ID_WMV2},
    };
    // FOURCCs compare without regard to case.
    DWORD upper = 0;
    // The first character is in the lowest byte. A small 'x' (0x78) becomes 'X' (0x58); digits and
    // capitals pass unchanged.
    for (int shift = 0; shift < 32; shift += 8) {
        const DWORD letter = (fourcc >> shift) & 0xFF;
        upper |= (letter >= 'a' && letter <= 'z' ? letter - 0x20 : letter) << shift;
    }
    for (const auto& entry : kCodecs)
        if (upper == FourccOf(entry.fourcc))
            return entry.codec;
    return AV_CODEC_ID_NONE;
}

// Plain format tags are decided first. What remains goes to the codec families in turn, and the
// first one that knows the type wins.
AVCodecID AudioCodecOf(const AM_MEDIA_TYPE& type)
{
    const WAVEFORMATEX* wave = WaveOf(type);
    if (!wave)
        return AV_CODEC_ID_NONE;
    switch (wave->wFormatTag) {
    case WAVE_FORMAT_PCM:
        // Other sample sizes, such as 8 or 24 bits, are refused.
        return wave->wBitsPerSample == 16 ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_NONE;
    case WAVE_FORMAT_MPEGLAYER3:
        return AV_CODEC_ID_MP3;
    case WAVE_FORMAT_IMA_ADPCM:
        return AV_CODEC_ID_ADPCM_IMA_WAV;
    case 0x0045:
        return AV_CODEC_ID_ADPCM_G726;
    case 0x0161:
        return AV_CODEC_ID_WMAV2;
    default:
        break;
    }
    for (AVCodecID (*family)(const AM_MEDIA_TYPE&) : {&AacCodecOf, &AmrCodecOf, &Ac3CodecOf, &MpegAudioCodecOf}) {
        const AVCodecID codec = family(type);
        // AMR-WB ends the search at once, so no later family is asked about a type that was
        // recognized but is not stored.
        if (codec == AV_CODEC_ID_AMR_WB)
            return AV_CODEC_ID_NONE;
        if (codec != AV_CODEC_ID_NONE)
            return codec;
    }
    return AV_CODEC_ID_NONE;
}

// Replaces the extradata. The old block is freed and the size zeroed first, so a failed allocation
// leaves a null pointer with size 0. The block must come from FFmpeg's allocator because FFmpeg
// frees it with the parameters.
HRESULT SetExtradata(AVCodecParameters& parameters, const std::vector<BYTE>& bytes)
{
    av_freep(&parameters.extradata);
    parameters.extradata_size = 0;
    if (bytes.empty())
        return S_OK;
    // FFmpeg's readers may run past the end, so zeroed padding follows the data; the size set
    // below leaves it out.
    parameters.extradata = static_cast<uint8_t*>(av_mallocz(bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!parameters.extradata)
        return E_OUTOFMEMORY;
    std::memcpy(parameters.extradata, bytes.data(), bytes.size());
    parameters.extradata_size = static_cast<int>(bytes.size());
    return S_OK;
}

// Its format is fixed at construction, and no state passes from one sample to the next: each
// sample's packets are timed from that sample's own start.
class CPassThroughStream : public CMuxInputStream
{
public:
    // The type must be one that MuxCodecOf accepted with this codec: the audio branch uses the
    // wave format without a null test.
    CPassThroughStream(const AM_MEDIA_TYPE& type, AVCodecID codec, bool keepTag)
        : m_codec(codec), m_video(type.majortype == MEDIATYPE_Video)
    {
        if (m_video) {
            m_picture = VideoStreamSetupOf(type, codec);
            // For FOURCC subtypes Data1 is the FOURCC itself, in the letter case the source used.
            // Without keepTag the tag stays 0 and the muxer chooses one.
            if (keepTag)
                m_tag = type.subtype.Data1;
        } else {
            m_sound = AudioStreamSetupOf(type, codec);
            const WAVEFORMATEX* wave = WaveOf(type);
            m_wave = *wave;
            // The wave format's extra bytes (IMA ADPCM: samples per block) where the codec takes no other.
            if (m_sound.extradata.empty() && wave->cbSize > 0 && type.cbFormat >= sizeof(WAVEFORMATEX) + wave->cbSize) {
                // The size test above keeps this read inside the format block, even if cbSize
                // claims more than was delivered.
                const BYTE* extra = type.pbFormat + sizeof(WAVEFORMATEX);
                m_sound.extradata.assign(extra, extra + wave->cbSize);
            }
        }
    }

    HRESULT Describe(AVCodecParameters& parameters, AVRational& timeBase) const override
    {
        parameters.codec_id = m_codec;
        parameters.codec_tag = m_tag;
        if (m_video) {
            parameters.codec_type = AVMEDIA_TYPE_VIDEO;
            parameters.width = m_picture.width;
            parameters.height = m_picture.height;
            timeBase = TimeBase();
            return SetExtradata(parameters, m_picture.extradata);
        }
        parameters.codec_type = AVMEDIA_TYPE_AUDIO;
        parameters.sample_rate = static_cast<int>(m_wave.nSamplesPerSec);
        // Frees whatever an earlier layout owned before the default layout for the channel count
        // is written over it.
        av_channel_layout_uninit(&parameters.ch_layout);
        av_channel_layout_default(&parameters.ch_layout, m_wave.nChannels);
        parameters.bit_rate = static_cast<int64_t>(m_wave.nAvgBytesPerSec) * 8;
        // MP3 frames vary in size: no block alignment holds, and AVI counts the stream in frames.
        parameters.block_align = m_codec == AV_CODEC_ID_MP3 ? 0 : m_wave.nBlockAlign;
        parameters.bits_per_coded_sample = m_wave.wBitsPerSample;
        // Each channel's share of a block starts with 4 bytes that carry one sample, and the rest
        // holds 4 bits a sample. A mono block of 256 bytes gives (256 - 4) * 8 / 4 + 1 = 505
        // samples.
        if (m_codec == AV_CODEC_ID_ADPCM_IMA_WAV && m_wave.nBlockAlign > 0 && m_wave.nChannels > 0)
            parameters.frame_size = (m_wave.nBlockAlign - 4 * m_wave.nChannels) * 8 / (4 * m_wave.nChannels) + 1;
        timeBase = TimeBase();
        return SetExtradata(parameters, m_sound.extradata);
    }

    HRESULT Packets(IMediaSample* sample, REFERENCE_TIME start, REFERENCE_TIME stop,
                    std::vector<PacketPtr>& packets) override
    {
        BYTE* data = nullptr;
        HRESULT hr = sample->GetPointer(&data);
        if (FAILED(hr))
            return hr;
        const long size = sample->GetActualDataLength();
        // An empty sample is no error and adds no packet.
        if (size <= 0)
            return S_OK;
        // MP3 takes its durations from the frame headers, so the stop time is not used there.
        if (m_codec == AV_CODEC_ID_MP3)
            return Mp3Packets(data, size, start, packets);
        const AVRational timeBase = TimeBase();
        // At 25 frames a second the base is 1/25, so a start of 1200000 becomes 3 and a length of
        // 400000 becomes 1. A stop that is not after the start means an estimated duration.
        const int64_t duration = stop > start ? av_rescale_q(stop - start, kUnits, timeBase) : DefaultDuration(size);
        // Audio packets all count as key packets; video depends on the sample's sync point flag.
        return AddPacket(data, size, av_rescale_q(start, kUnits, timeBase), duration,
                         !m_video || sample->IsSyncPoint() == S_OK, packets);
    }

    bool IsVideo() const override { return m_video; }

private:
    // Copies the bytes into a packet of its own, because the sample's buffer goes back to its
    // allocator for reuse. The packet is added to the list only when complete.
    HRESULT AddPacket(const BYTE* data, long size, int64_t time, int64_t duration, bool key,
                      std::vector<PacketPtr>& packets) const
    {
        PacketPtr packet(av_packet_alloc());
        if (!packet || av_new_packet(packet.get(), static_cast<int>(size)) < 0)
            return E_OUTOFMEMORY;
        std::memcpy(packet->data, data, static_cast<size_t>(size));
        packet->pts = packet->dts = time;
        packet->duration = duration;
        if (key)
            packet->flags |= AV_PKT_FLAG_KEY;
        packets.push_back(std::move(packet));
        return S_OK;
    }

    // One packet a frame, each timed by the samples before it; an encoder's
    // tag frames hold no sound and stay out. Bytes that are no whole frame go
    // out as they are.
    HRESULT Mp3Packets(const BYTE* data, long size, REFERENCE_TIME start, std::vector<PacketPtr>& packets) const
    {
        const AVRational timeBase = TimeBase();
        int64_t time = av_rescale_q(start, kUnits, timeBase);
        long at = 0;
        Mp3FrameHeader header;
        // The order matters: four bytes must be there before the header is read, and the header
        // must be valid before its length is used.
        while (at + 4 <= size && ReadMp3FrameHeader(data + at, header) &&
               at + static_cast<long>(header.bytes) <= size) {
            if (!IsMp3TagFrame(data + at, header)) {
                // Counted in the frame's own rate and converted to the stream's. When both are
                // 44100 Hz, a frame lasts 1152 units.
                const int64_t duration = av_rescale_q(header.samples, {1, static_cast<int>(header.sampleRate)},
                                                      timeBase);
                const HRESULT hr = AddPacket(data + at, static_cast<long>(header.bytes), time, duration, true, packets);
                if (FAILED(hr))
                    return hr;
                time += duration;
            }
            // A tag frame also moves the position but not the time, so the first sound frame keeps
            // the sample's start time.
            at += static_cast<long>(header.bytes);
        }
        // When the sample does not start with a whole frame, this sends all of it as one packet.
        return at < size ? AddPacket(data + at, size - at, time, DefaultDuration(size - at), true, packets) : S_OK;
    }

    // Video with a known frame time counts in frames: 400000 / 10000000 reduces to 1/25. Audio
    // counts in samples, and without a usable rate the base stays at 100 ns.
    AVRational TimeBase() const
    {
        AVRational timeBase = kUnits;
        if (m_video && m_picture.frameTime > 0)
            av_reduce(&timeBase.num, &timeBase.den, m_picture.frameTime, 10000000, INT_MAX);
        else if (!m_video && m_wave.nSamplesPerSec > 0)
            timeBase = {1, static_cast<int>(m_wave.nSamplesPerSec)};
        return timeBase;
    }

    // What a sample without a stop time lasts, in the time base.
    int64_t DefaultDuration(long size) const
    {
        // One frame in the frame-based time base, or 0, which FFmpeg takes as unknown.
        if (m_video)
            return m_picture.frameTime > 0 ? 1 : 0;
        switch (m_codec) {
        case AV_CODEC_ID_AAC:
            return 1024;
        case AV_CODEC_ID_AC3:
            return 1536;
        case AV_CODEC_ID_MP2:
        case AV_CODEC_ID_MP3:
            return m_wave.nSamplesPerSec >= 32000 ? 1152 : 576;
        case AV_CODEC_ID_AMR_NB:
            return 160;
        default:
            // Converts bytes to samples through the byte rate: 17640 bytes of 16-bit stereo at
            // 44100 Hz (176400 bytes a second) last 4410 samples. The 64-bit cast comes first so
            // that the product cannot overflow.
            return m_wave.nAvgBytesPerSec > 0
                       ? static_cast<int64_t>(size) * m_wave.nSamplesPerSec / m_wave.nAvgBytesPerSec
                       : 0;
        }
    }

    AVCodecID m_codec;
    bool m_video;
    unsigned m_tag = 0;
    // Filled for video only; m_sound and m_wave are filled for audio only.
    VideoStreamSetup m_picture;
    AudioStreamSetup m_sound;
    // The fixed part of the format only; extra bytes are kept in m_sound.extradata.
    WAVEFORMATEX m_wave{};
};

}  // namespace

AVCodecID MuxCodecOf(const AM_MEDIA_TYPE& type)
{
    if (type.majortype == MEDIATYPE_Video) {
        // A known FOURCC is not enough: without one of these format blocks the type is refused.
        if (!FormatBlockAs<VIDEOINFOHEADER>(type, FORMAT_VideoInfo) &&
            !FormatBlockAs<VIDEOINFOHEADER2>(type, FORMAT_VideoInfo2) &&
            !FormatBlockAs<VIDEOINFOHEADER2>(type, FORMAT_MPEG2Video))
            return AV_CODEC_ID_NONE;
        return VideoCodecOf(type.subtype.Data1);
    }
    return AudioCodecOf(type);
}

// On failure the caller's stream pointer keeps its old value, since it is assigned only after
// construction succeeds.
HRESULT MakePassThroughStream(const AM_MEDIA_TYPE& type, bool keepTag, std::unique_ptr<CMuxInputStream>& stream)
{
    const AVCodecID codec = MuxCodecOf(type);
    if (codec == AV_CODEC_ID_NONE)
        return VFW_E_TYPE_NOT_ACCEPTED;
    try {
        stream = std::make_unique<CPassThroughStream>(type, codec, keepTag);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}
