/*
 * Decodes an audio file through FFmpeg, which reads it by way of callbacks on a DiskFile. The
 * constructor opens the container, picks the audio stream, opens its decoder and works out the
 * declared length. Read then pulls packets through DecodeMore, Receive and the PcmConverter into
 * m_ready, and hands samples out from its front. At the end of the file the decoder is drained,
 * then the converter, and the number of decoded frames is checked against the declared length.
 */
#include "DecodedFile.h"

#include "AudioFileError.h"
#include "AvioSeek.h"
#include "DiskFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstring>

namespace nctfile {

namespace {

constexpr int kIoBufferSize = 64 * 1024;
// Frames that a compressed file's decoded length may fall short of its
// declared one (encoder delay and padding).
constexpr int64_t kCompressedSlack = 4608;

// Called from FFmpeg's C code, which an exception must not pass through, so failures become error
// codes. A read of 0 bytes has to be reported as AVERROR_EOF.
int ReadPacket(void* opaque, uint8_t* buffer, int size)
{
    try {
        const size_t read = static_cast<DiskFile*>(opaque)->Read(buffer, static_cast<size_t>(size));
        return read == 0 ? AVERROR_EOF : static_cast<int>(read);
    } catch (const AudioFileError&) {
        return AVERROR(EIO);
    }
}

int64_t SeekTo(void* opaque, int64_t offset, int whence)
{
    auto* file = static_cast<DiskFile*>(opaque);
    // With AVSEEK_SIZE FFmpeg asks only for the size, and the position must not move.
    if (whence == AVSEEK_SIZE)
        return file->Size();
    const int64_t target = AvioSeekTarget(offset, whence, file->Position(), file->Size());
    try {
        // A negative target moves nothing and is returned as it is, which FFmpeg takes as a failed
        // seek.
        if (target >= 0)
            file->Seek(target);
        return target;
    } catch (const AudioFileError&) {
        return AVERROR(EIO);
    }
}

std::string CodecName(AVCodecID id)
{
    switch (id) {
    case AV_CODEC_ID_MP3:
        return "MPEG Layer-3";
    case AV_CODEC_ID_MP2:
        return "MPEG Layer-2";
    case AV_CODEC_ID_MP1:
        return "MPEG Layer-1";
    case AV_CODEC_ID_VORBIS:
        return "Ogg Vorbis";
    default:
        return avcodec_get_name(id);
    }
}

// The frames that a RIFF WAVE file's data chunk declares; -1 when it has none.
int64_t DeclaredWaveFrames(DiskFile& file, int blockAlign)
{
    unsigned char header[12];
    file.Seek(0);
    if (blockAlign <= 0 || file.Read(header, sizeof(header)) != sizeof(header) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
        return -1;
    // Walks the chunks that follow the 12-byte header. Each has an id, a little-endian size, its
    // data and a pad byte if the size is odd, so a size of 5 leads 14 bytes on. Running out of
    // file before a data chunk gives -1.
    for (int64_t at = 12;;) {
        unsigned char chunk[8];
        file.Seek(at);
        if (file.Read(chunk, sizeof(chunk)) != sizeof(chunk))
            return -1;
        const uint32_t size = chunk[4] | chunk[5] << 8 | chunk[6] << 16 | static_cast<uint32_t>(chunk[7]) << 24;
        if (std::memcmp(chunk, "data", 4) == 0)
            return size / static_cast<uint32_t>(blockAlign);
        at += 8 + size + (size & 1);
    }
}

[[noreturn]] void NoAudio()
{
    throw AudioFileError(kErrorBadFile, "The file holds no readable audio.");
}

}  // namespace

void DecodedFile::FormatDeleter::operator()(AVFormatContext* context) const
{
    // The I/O context is ours because of AVFMT_FLAG_CUSTOM_IO, and closing the input frees the
    // context that points to it, so the pointer is saved first. The buffer is freed through io
    // because FFmpeg may have replaced the one first allocated.
    AVIOContext* io = context->pb;
    avformat_close_input(&context);
    if (io != nullptr) {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
}

// Any failure throws, and the members built so far clean up. m_file is declared before m_format
// and so destroyed after it, which keeps the DiskFile alive for as long as the callbacks can be
// called.
DecodedFile::DecodedFile(const std::wstring& path)
    : m_file(std::make_unique<DiskFile>(path, DiskFile::Mode::Read)),
      m_packet(av_packet_alloc()),
      m_frame(av_frame_alloc())
{
    if (m_file->Size() <= 0)
        NoAudio();
    AVFormatContext* context = avformat_alloc_context();
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    AVIOContext* io = buffer && context
                          ? avio_alloc_context(buffer, kIoBufferSize, 0, m_file.get(), &ReadPacket, nullptr, &SeekTo)
                          : nullptr;
    if (io == nullptr || !m_packet || !m_frame) {
        av_free(buffer);
        avformat_free_context(context);
        throw AudioFileError(kErrorFileAccess, "Out of memory.");
    }
    context->pb = io;
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&context, nullptr, nullptr, nullptr) < 0) {
        // avformat_open_input freed the context but not our I/O.
        av_freep(&io->buffer);
        avio_context_free(&io);
        NoAudio();
    }
    // From here on FormatDeleter frees the context and its I/O, so the later checks can simply
    // throw.
    m_format.reset(context);
    if (avformat_find_stream_info(context, nullptr) < 0)
        NoAudio();
    const AVCodec* codec = nullptr;
    m_streamIndex = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (m_streamIndex < 0 || codec == nullptr)
        NoAudio();
    const AVStream& stream = *context->streams[m_streamIndex];
    m_decoder.reset(avcodec_alloc_context3(codec));
    if (!m_decoder || avcodec_parameters_to_context(m_decoder.get(), stream.codecpar) < 0 ||
        avcodec_open2(m_decoder.get(), codec, nullptr) < 0)
        NoAudio();
    m_frequency = m_decoder->sample_rate;
    m_channels = m_decoder->ch_layout.nb_channels;
    if (m_frequency <= 0 || m_channels <= 0)
        NoAudio();
    // The stream's own duration is preferred, then the container's. At 44100 Hz, 2000 units of
    // 1/1000 s are 88200 frames, and a container duration of 2500000 microseconds is 110250. With
    // neither, m_frames stays 0 and CheckComplete has nothing to miss.
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        m_frames = av_rescale_q(stream.duration, stream.time_base, AVRational{1, static_cast<int>(m_frequency)});
    else if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        m_frames = av_rescale(context->duration, m_frequency, AV_TIME_BASE);
    // A length guessed from the bit rate is no ground for calling the file cut short.
    m_lengthExact = context->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE;
    if (std::strcmp(context->iformat->name, "wav") == 0) {
        // FFmpeg takes the length of a cut file from its size: the header tells the truth.
        const int64_t position = m_file->Position();
        const int64_t declared = DeclaredWaveFrames(*m_file, stream.codecpar->block_align);
        m_file->Seek(position);
        if (declared >= 0) {
            m_frames = declared;
            m_lengthExact = true;
        }
    }
    const std::string rate = std::to_string(m_frequency) + " Hz, " + (m_channels == 1 ? "Mono" : "Stereo");
    if (stream.codecpar->codec_id == AV_CODEC_ID_PCM_S16LE || stream.codecpar->codec_id == AV_CODEC_ID_PCM_U8)
        m_formatText = "PCM, " + rate + ", " + std::to_string(stream.codecpar->bits_per_coded_sample) + " Bit";
    else
        m_formatText = CodecName(stream.codecpar->codec_id) + ", " + std::to_string(stream.codecpar->bit_rate / 1000) +
                       " kbit/s, " + rate;
    SetOutput(m_frequency, m_channels);
}

// Defined here because DiskFile is only declared in the header, and its unique_ptr needs the full
// type to delete it.
DecodedFile::~DecodedFile() = default;

void DecodedFile::SetOutput(long frequency, long channels)
{
    if (frequency <= 0 || channels < 1 || channels > 2)
        throw AudioFileError(kErrorFormatNotSupported, "The array format is not supported.");
    m_converter = std::make_unique<PcmConverter>(m_decoder->sample_fmt, m_frequency, m_channels, frequency, channels);
    m_outChannels = channels;
    // Samples converted to the old layout must not be mixed with the new one, as Read cuts m_ready
    // into frames of m_outChannels.
    m_ready.clear();
}

std::vector<int16_t> DecodedFile::Read(size_t count)
{
    // Rounds down to whole frames: a count of 5 with two output channels asks for 4 samples.
    const size_t wanted = count / static_cast<size_t>(m_outChannels) * static_cast<size_t>(m_outChannels);
    // One call may add nothing, for instance while the decoder still buffers, so the loop goes on
    // until there is enough or the file has ended.
    while (m_ready.size() < wanted && DecodeMore()) {
    }
    const size_t taken = std::min(wanted, m_ready.size());
    std::vector<int16_t> out(m_ready.begin(), m_ready.begin() + static_cast<ptrdiff_t>(taken));
    m_ready.erase(m_ready.begin(), m_ready.begin() + static_cast<ptrdiff_t>(taken));
    return out;
}

bool DecodedFile::DecodeMore()
{
    if (m_ended)
        return false;
    for (;;) {
        const int result = av_read_frame(m_format.get(), m_packet.get());
        if (result == AVERROR_EOF) {
            // A null packet makes the decoder give out the frames it holds back. The converter is
            // drained after that, since those frames still pass through it.
            avcodec_send_packet(m_decoder.get(), nullptr);
            Receive();
            m_converter->Convert(nullptr, 0, m_ready);
            // Set before the check, so that a file found too short throws once; the samples left
            // in m_ready can still be read afterwards.
            m_ended = true;
            CheckComplete();
            // Draining may have added samples, so the end is reported as false only on the next
            // call.
            return true;
        }
        if (result < 0)
            throw AudioFileError(kErrorFileAccess, "The file could not be read.");
        const bool ours = m_packet->stream_index == m_streamIndex;
        // A damaged packet is left out, as players do.
        if (ours && avcodec_send_packet(m_decoder.get(), m_packet.get()) >= 0)
            Receive();
        // Packets of other streams are released too, and the loop goes on to the next one.
        av_packet_unref(m_packet.get());
        if (ours)
            return true;
    }
}

void DecodedFile::Receive()
{
    // One packet can yield no frame or several; a negative result means that the decoder wants
    // more input, has ended or has failed.
    while (avcodec_receive_frame(m_decoder.get(), m_frame.get()) >= 0) {
        // Counted before conversion, in frames at the file's rate, to be comparable with m_frames.
        m_decodedFrames += m_frame->nb_samples;
        m_converter->Convert(m_frame->extended_data, m_frame->nb_samples, m_ready);
        av_frame_unref(m_frame.get());
    }
}

void DecodedFile::CheckComplete() const
{
    const bool pcm = m_decoder->codec_id == AV_CODEC_ID_PCM_S16LE || m_decoder->codec_id == AV_CODEC_ID_PCM_U8;
    const int64_t slack = pcm ? 0 : kCompressedSlack;
    // A compressed file that declares 100000 frames passes with 95392 decoded and fails with
    // 95391; 16-bit and 8-bit PCM must be complete to the frame.
    if (m_lengthExact && m_decodedFrames + slack < m_frames)
        throw AudioFileError(kErrorBadFile, "The file ends before its audio does.");
}

}  // namespace nctfile
