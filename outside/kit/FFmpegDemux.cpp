/*
 * Splits a byte source into timed packets of the selected streams through libavformat. Open
 * connects the source to a custom I/O context and probes the streams, SelectStreams chooses which
 * to deliver, and Next reads until a packet passes its filters. Seek repositions the input and
 * resets the state those filters use, m_skipUntil and m_framed. Times going in and out are in 100
 * ns units counted from m_startTime, which itself is in microseconds.
 */
#include "FFmpegDemux.h"

#include "AvioSeek.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <climits>

namespace {

constexpr int kIoBufferBytes = 64 << 10;
constexpr AVRational kUnits = {1, 10000000};
constexpr int kDvdLpcmHeaderBytes = 3;  // what libavformat leaves of the sub-stream header
// A seek lands this much earlier, as program streams are seeked by any stream's times.
constexpr LONGLONG kSeekMargin = 10000000;

// Whether a packet begins with a frame's sync word; a stream read from the
// middle of a frame first gives the rest of that frame as a packet.
bool StartsFrame(AVCodecID codec, const BYTE* data, size_t size)
{
    switch (codec) {
    case AV_CODEC_ID_AC3:
    case AV_CODEC_ID_EAC3:
        return size >= 2 && data[0] == 0x0B && data[1] == 0x77;
    case AV_CODEC_ID_DTS:
        return size >= 4 && data[0] == 0x7F && data[1] == 0xFE && data[2] == 0x80 && data[3] == 0x01;
    case AV_CODEC_ID_MP1:
    case AV_CODEC_ID_MP2:
    case AV_CODEC_ID_MP3:
        // MPEG audio sync is eleven set bits: FF FB passes, as FB & E0 is E0, while FF C0 fails.
        return size >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0;
    default:
        return true;
    }
}

bool IsVideo(const AVStream* stream)
{
    return stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
}

bool IsAudio(const AVStream* stream)
{
    return stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
}

AVMediaType MediaTypeOf(FFmpegDemux::StreamKind kind)
{
    switch (kind) {
    case FFmpegDemux::StreamKind::Audio:
        return AVMEDIA_TYPE_AUDIO;
    case FFmpegDemux::StreamKind::Video:
        return AVMEDIA_TYPE_VIDEO;
    default:
        return AVMEDIA_TYPE_SUBTITLE;
    }
}

}  // namespace

FFmpegDemux::FFmpegDemux(std::unique_ptr<ByteSource> source) : m_source(std::move(source))
{
}

FFmpegDemux::~FFmpegDemux()
{
    // The input is closed before its I/O context, which it may still use. With custom I/O, closing
    // leaves that context to its creator. The buffer is freed through m_io because libavformat may
    // have replaced the one first allocated.
    av_packet_free(&m_packet);
    avformat_close_input(&m_format);
    if (m_io) {
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
}

int FFmpegDemux::ReadCallback(void* opaque, uint8_t* buffer, int size)
{
    auto* self = static_cast<FFmpegDemux*>(opaque);
    const LONG read = self->m_source->Read(self->m_position, size, buffer);
    if (read < 0)
        return AVERROR(EIO);
    // libavformat wants the end of the data as AVERROR_EOF, not as a zero count.
    if (read == 0)
        return AVERROR_EOF;
    self->m_position += read;
    return read;
}

int64_t FFmpegDemux::SeekCallback(void* opaque, int64_t offset, int whence)
{
    auto* self = static_cast<FFmpegDemux*>(opaque);
    const LONGLONG size = self->m_source->Size();
    // AVSEEK_SIZE asks for the size without moving; AVSEEK_FORCE may be combined with it and is
    // masked off.
    if ((whence & ~AVSEEK_FORCE) == AVSEEK_SIZE)
        return size;
    offset = AvioSeekTarget(offset, whence, self->m_position, size);
    // A negative target is handed back as the error, and the read position stays where it was.
    if (offset < 0)
        return offset;
    self->m_position = offset;
    return offset;
}

// A negative start90kHz means that the start is taken from the container. When OpenFormat fails,
// the destructor frees whatever it had allocated so far, and the result is null.
std::unique_ptr<FFmpegDemux> FFmpegDemux::Open(std::unique_ptr<ByteSource> source, const char* format,
                                               LONGLONG start90kHz)
{
    // This setting applies to the whole process, not just to this demuxer.
    av_log_set_level(AV_LOG_QUIET);
    std::unique_ptr<FFmpegDemux> demux(new FFmpegDemux(std::move(source)));
    if (!demux->OpenFormat(format, start90kHz))
        return nullptr;
    return demux;
}

bool FFmpegDemux::OpenFormat(const char* format, LONGLONG start90kHz)
{
    const AVInputFormat* input = av_find_input_format(format);
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    m_io = buffer ? avio_alloc_context(buffer, kIoBufferBytes, 0, this, &ReadCallback, nullptr, &SeekCallback)
                  : nullptr;
    if (!m_io) {
        // Without a context nothing else owns the buffer; av_free accepts null if the buffer
        // itself was not allocated.
        av_free(buffer);
        return false;
    }
    m_format = avformat_alloc_context();
    m_packet = av_packet_alloc();
    if (!input || !m_format || !m_packet)
        return false;
    m_format->pb = m_io;
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&m_format, nullptr, input, nullptr) < 0)
        return false;  // frees the context
    if (avformat_find_stream_info(m_format, nullptr) < 0)
        return false;
    // Stream ids are used only if they are unique. With ids 5, 7, 7 the second 7 fails to insert,
    // and streams are then known by their indexes 0, 1, 2. This is settled once at opening, so
    // that ids handed out stay valid.
    std::set<int> ids;
    for (unsigned index = 0; index < m_format->nb_streams; ++index)
        m_idsByIndex = m_idsByIndex || !ids.insert(m_format->streams[index]->id).second;
    if (start90kHz >= 0) {
        // A start of 45000 ticks becomes 500000 microseconds. The zero skip times make Next drop
        // audio that ends at or before this start.
        m_startTime = av_rescale(start90kHz, AV_TIME_BASE, 90000);
        m_skipFromStart = m_skipUntil = 0;
    } else {
        m_startTime = m_format->start_time != AV_NOPTS_VALUE ? m_format->start_time : 0;
    }
    return true;
}

int FFmpegDemux::IdOf(const AVStream* stream) const
{
    return m_idsByIndex ? stream->index : stream->id;
}

LONGLONG FFmpegDemux::TimeOf(int64_t time, const AVStream* stream) const
{
    // With a 90 kHz time base, time 135000 is 15000000 units; less a start of 500000 microseconds,
    // or 5000000 units, that leaves 10000000, one second. Times before the start come out
    // negative.
    return av_rescale_q(time, stream->time_base, kUnits) - av_rescale_q(m_startTime, AV_TIME_BASE_Q, kUnits);
}

std::vector<BYTE> FFmpegDemux::CodecConfig(int streamId) const
{
    // An unknown id and a stream without extradata both give an empty vector.
    for (unsigned index = 0; index < m_format->nb_streams; ++index) {
        const AVCodecParameters* codec = m_format->streams[index]->codecpar;
        if (IdOf(m_format->streams[index]) == streamId)
            return std::vector<BYTE>(codec->extradata, codec->extradata + codec->extradata_size);
    }
    return {};
}

bool FFmpegDemux::PictureSize(int streamId, LONG& width, LONG& height) const
{
    for (unsigned index = 0; index < m_format->nb_streams; ++index) {
        const AVCodecParameters* codec = m_format->streams[index]->codecpar;
        if (IdOf(m_format->streams[index]) == streamId && codec->width > 0 && codec->height > 0) {
            width = codec->width;
            height = codec->height;
            return true;
        }
    }
    return false;
}

bool FFmpegDemux::DisplayAspect(int streamId, LONG& x, LONG& y) const
{
    for (unsigned index = 0; index < m_format->nb_streams; ++index) {
        const AVStream* stream = m_format->streams[index];
        if (IdOf(stream) != streamId)
            continue;
        const AVCodecParameters* codec = stream->codecpar;
        // The container's pixel shape takes precedence over the codec's.
        const AVRational pixel = stream->sample_aspect_ratio.num > 0 ? stream->sample_aspect_ratio
                                                                     : codec->sample_aspect_ratio;
        // Square pixels also give false, as the picture size already is the aspect then.
        if (pixel.num <= 0 || pixel.den <= 0 || pixel.num == pixel.den || codec->width <= 0 || codec->height <= 0)
            return false;
        int reducedX = 0, reducedY = 0;
        // For 720x576 with 64:45 pixels, 46080:25920 reduces to 16:9. The products are 64 bits
        // wide so that they cannot overflow before the reduction.
        av_reduce(&reducedX, &reducedY, static_cast<int64_t>(codec->width) * pixel.num,
                  static_cast<int64_t>(codec->height) * pixel.den, INT_MAX);
        x = reducedX;
        y = reducedY;
        return true;
    }
    return false;
}

int FFmpegDemux::FirstStreamId(StreamKind kind) const
{
    for (unsigned index = 0; index < m_format->nb_streams; ++index)
        if (m_format->streams[index]->codecpar->codec_type == MediaTypeOf(kind))
            return IdOf(m_format->streams[index]);
    return -1;
}

void FFmpegDemux::SelectStreams(const std::set<int>& streamIds)
{
    m_selected = streamIds;
    for (unsigned index = 0; m_format && index < m_format->nb_streams; ++index) {
        AVStream* stream = m_format->streams[index];
        // Discarded streams can be dropped inside libavformat; Next still checks the selection
        // itself.
        stream->discard = m_selected.count(IdOf(stream)) ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
}

FFmpegDemux::ReadResult FFmpegDemux::Next(DemuxPacket& packet)
{
    if (!m_format)
        return ReadResult::Failed;
    for (;;) {
        // This frees the previous packet's data, so the pointer in a DemuxPacket is good only
        // until the next call.
        av_packet_unref(m_packet);
        const int result = av_read_frame(m_format, m_packet);
        if (result == AVERROR_EOF)
            return ReadResult::End;
        // An error other than AVERROR_EOF still counts as the end once the I/O context reports end
        // of file.
        if (result < 0)
            return avio_feof(m_io) ? ReadResult::End : ReadResult::Failed;
        // Data has been consumed, so a later Seek to the start must really move.
        m_atStart = false;
        // A stream that appears after the opening is seen here first.
        const AVStream* stream = m_format->streams[m_packet->stream_index];
        const int id = IdOf(stream);
        // A stream that appeared after SelectStreams ran has no discard setting from it, so the
        // selection is checked here as well.
        if (!m_selected.count(id))
            continue;
        packet = DemuxPacket();
        packet.streamId = id;
        packet.data = m_packet->data;
        packet.size = static_cast<size_t>(m_packet->size);
        if (stream->codecpar->codec_id == AV_CODEC_ID_PCM_DVD) {
            if (packet.size < kDvdLpcmHeaderBytes)
                continue;
            packet.data += kDvdLpcmHeaderBytes;
            packet.size -= kDvdLpcmHeaderBytes;
        }
        // A video packet's decoding time is not its picture's.
        const int64_t time = m_packet->pts != AV_NOPTS_VALUE || IsVideo(stream) ? m_packet->pts : m_packet->dts;
        // Streams other than video fall back to the decoding time, while a video packet without a
        // presentation time stays untimed here.
        packet.timed = time != AV_NOPTS_VALUE;
        if (packet.timed)
            packet.start = TimeOf(time, stream);
        // The audio test below needs the end of the packet: with a skip to 10000000, one that
        // starts at 9800000 and lasts 320000 is kept, and one that ends exactly at 10000000 is
        // dropped.
        if (m_packet->duration > 0)
            packet.duration = av_rescale_q(m_packet->duration, stream->time_base, kUnits);
        packet.sync = (m_packet->flags & AV_PKT_FLAG_KEY) != 0;
        // The pictures before the time are decoded, for the ones that follow.
        if (IsAudio(stream) && packet.timed && packet.start + packet.duration <= m_skipUntil)
            continue;
        // Until a stream has delivered its first good packet since opening or seeking, video waits
        // for a key packet and audio for a sync word. Codecs that StartsFrame does not know pass
        // at once.
        if (!m_framed.count(id)) {
            if (IsVideo(stream) ? !packet.sync : !StartsFrame(stream->codecpar->codec_id, packet.data, packet.size))
                continue;
            m_framed.insert(id);
            // The key picture that a video stream starts with is shown first:
            // without a time of its own (elementary streams) it takes its
            // decoding time, from which the pictures that follow are timed.
            if (!packet.timed && m_packet->dts != AV_NOPTS_VALUE) {
                // Only video gets here, since the other streams have already tried their decoding
                // time.
                packet.timed = true;
                packet.start = TimeOf(m_packet->dts, stream);
            }
        }
        return ReadResult::Packet;
    }
}

bool FFmpegDemux::Seek(LONGLONG time)
{
    if (!m_format)
        return false;
    // Nothing has been read since the start, so the position is already right.
    if (time <= 0 && m_atStart)
        return true;
    // The start is the first byte: a search by time can land past the first picture.
    if (time <= 0 && av_seek_frame(m_format, -1, 0, AVSEEK_FLAG_BYTE) >= 0) {
        m_atStart = true;
        m_skipUntil = m_skipFromStart;
        m_framed.clear();
        return true;
    }
    // A seek to 50000000 aims at 40000000, one second earlier; one to 3000000 is held at 0 instead
    // of going negative.
    const LONGLONG landing = std::max<LONGLONG>(time - kSeekMargin, 0);
    // The target is back on the container's clock: 40000000 units are 4000000 microseconds, plus a
    // start of 500000 makes 4500000.
    const int64_t target = m_startTime + av_rescale_q(landing, kUnits, AV_TIME_BASE_Q);
    if (av_seek_frame(m_format, -1, target, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(m_format, -1, INT64_MIN, target, INT64_MAX, 0) < 0)
        return false;
    m_atStart = false;
    // The skip uses the requested time, not the earlier landing, so audio from the margin is
    // dropped while its pictures still go out for decoding.
    m_skipUntil = time > 0 ? time : m_skipFromStart;
    // The landing may be in the middle of a frame, so each stream has to find a frame start again.
    m_framed.clear();
    return true;
}
