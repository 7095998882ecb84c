// A container read with libavformat from a byte source: the packets of its
// audio, video and sub-picture streams, whole frames where a parser finds
// them, with times in 100-ns units from the start of the stream.
#pragma once

#include "ByteSource.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

struct AVFormatContext;
struct AVIOContext;
struct AVPacket;
struct AVStream;

struct DemuxPacket
{
    int streamId = 0;  // the stream's id (see FFmpegDemux)
    const BYTE* data = nullptr;
    size_t size = 0;
    bool timed = false;     // whether the start is known (video: the presentation time)
    LONGLONG start = 0;     // 100-ns units from the start
    LONGLONG duration = 0;  // 100-ns units; 0 when unknown
    bool sync = false;
};

// libavformat's MPEG program stream demultiplexer, and its id of a stream
// with a PES stream id (0xC0.. MPEG audio) or private sub-stream id (0x80..).
inline constexpr char kMpegDemuxFormat[] = "mpeg";
// libavformat's demultiplexer of elementary MPEG video.
inline constexpr char kMpegVideoDemuxFormat[] = "mpegvideo";
inline int MpegDemuxId(int streamId)
{
    return streamId >= 0xBD ? 0x100 | streamId : streamId;
}

// A stream's id is libavformat's (MPEG: PES or sub-stream id; MP4: track id),
// or its index when libavformat's ids do not tell the streams apart (FLV).
class FFmpegDemux
{
public:
    enum class ReadResult { Packet, End, Failed };
    enum class StreamKind { Audio, Video, Subpicture };

    ~FFmpegDemux();
    FFmpegDemux(const FFmpegDemux&) = delete;
    FFmpegDemux& operator=(const FFmpegDemux&) = delete;

    // Opens the bytes with the named libavformat demultiplexer; null when it
    // finds no container there. Times count from the first packet's, or from
    // a start given in the container's 90 kHz clock (MPEG), before which
    // packets that end are skipped.
    static std::unique_ptr<FFmpegDemux> Open(std::unique_ptr<ByteSource> source, const char* format,
                                             LONGLONG start90kHz = -1);
    // The codec configuration of a stream (AAC: the AudioSpecificConfig;
    // H.264: the avcC record; MPEG-4 video: the headers before the first picture).
    std::vector<BYTE> CodecConfig(int streamId) const;
    // The picture size of a video stream as libavformat found it; false when unknown.
    bool PictureSize(int streamId, LONG& width, LONG& height) const;
    // The display aspect ratio of a video stream whose pixels libavformat
    // found not square, reduced; false when they are square or unknown.
    bool DisplayAspect(int streamId, LONG& x, LONG& y) const;
    // The id of the first stream of a kind; -1 when there is none.
    int FirstStreamId(StreamKind kind) const;
    // Reads packets only of these streams; the others are skipped.
    void SelectStreams(const std::set<int>& streamIds);
    // The next packet of a selected stream; valid until the next call. A
    // video stream starts with a key frame.
    ReadResult Next(DemuxPacket& packet);
    // Moves to a time from the start: the audio packets that follow end after
    // it; video streams start at the key frame before it, sub-pictures at
    // what is shown then.
    bool Seek(LONGLONG time);

private:
    explicit FFmpegDemux(std::unique_ptr<ByteSource> source);
    bool OpenFormat(const char* format, LONGLONG start90kHz);
    int IdOf(const AVStream* stream) const;
    // A time of the stream in 100-ns units from the start.
    LONGLONG TimeOf(int64_t time, const AVStream* stream) const;

    std::unique_ptr<ByteSource> m_source;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
    AVPacket* m_packet = nullptr;
    LONGLONG m_position = 0;
    LONGLONG m_startTime = 0;  // libavformat's start, AV_TIME_BASE units
    std::set<int> m_selected;
    std::set<int>
        m_framed;  // streams whose packets reached a whole frame (video: a key frame) since the opening or seek
    bool m_idsByIndex = false;  // libavformat's ids are not unique
    static constexpr LONGLONG kNoSkip = LLONG_MIN;
    LONGLONG m_skipFromStart = kNoSkip;  // what is skipped from the start: nothing, or what ends before it
    LONGLONG m_skipUntil = kNoSkip;      // packets that end by this time are skipped
    bool m_atStart = true;               // nothing read since the opening

    static int ReadCallback(void* opaque, uint8_t* buffer, int size);
    static int64_t SeekCallback(void* opaque, int64_t offset, int whence);
};
