// A container read with libavformat from a byte source: the packets of its
// audio streams and, where libavformat's stream ids tell them apart, of its
// video and subtitle streams; whole frames where a parser finds them (video
// from a sequence header on), with times in 100-ns units from the start of
// the stream.
#pragma once

#include "ByteSource.h"

#include <memory>
#include <set>
#include <vector>

struct AVFormatContext;
struct AVIOContext;
struct AVPacket;
struct AVStream;

struct DemuxPacket
{
    int streamId = 0;          // libavformat's stream id (MPEG: PES or sub-stream id; MP4: track id)
    const BYTE* data = nullptr;
    size_t size = 0;
    bool timed = false;        // whether the start is known
    LONGLONG start = 0;        // 100-ns units from the start
    LONGLONG duration = 0;     // 100-ns units; 0 when unknown
    bool sync = false;
};

// libavformat's MPEG program stream demultiplexer, and its id of a stream
// with a PES stream id (0xC0.. MPEG audio) or private sub-stream id (0x80..).
inline constexpr char kMpegDemuxFormat[] = "mpeg";
inline int MpegDemuxId(int streamId)
{
    return streamId >= 0xBD ? 0x100 | streamId : streamId;
}

class FFmpegDemux
{
public:
    enum class ReadResult { Packet, End, Failed };

    ~FFmpegDemux();
    FFmpegDemux(const FFmpegDemux&) = delete;
    FFmpegDemux& operator=(const FFmpegDemux&) = delete;

    // Opens the bytes with the named libavformat demultiplexer; null when it
    // finds no container there. Times count from the first packet's, or from
    // a start given in the container's 90 kHz clock (MPEG), before which
    // packets that end are skipped.
    static std::unique_ptr<FFmpegDemux> Open(std::unique_ptr<ByteSource> source, const char* format,
                                             LONGLONG start90kHz = -1);
    // The codec configuration of an audio stream (AAC: the AudioSpecificConfig).
    std::vector<BYTE> CodecConfig(int streamId) const;
    // Reads packets only of these streams; the others are skipped.
    void SelectStreams(const std::set<int>& streamIds);
    // The next packet of a selected stream; valid until the next call.
    ReadResult Next(DemuxPacket& packet);
    // Moves to a time from the start: the packets that follow end after it.
    bool Seek(LONGLONG time);

private:
    explicit FFmpegDemux(std::unique_ptr<ByteSource> source);
    bool OpenFormat(const char* format, LONGLONG start90kHz);
    // Whether the stream's packets are handed out when selected.
    bool Deliverable(const AVStream* stream) const;

    std::unique_ptr<ByteSource> m_source;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
    AVPacket* m_packet = nullptr;
    LONGLONG m_position = 0;
    LONGLONG m_startTime = 0;  // libavformat's start, AV_TIME_BASE units
    std::set<int> m_selected;
    bool m_uniqueIds = true;   // no two streams share libavformat's id
    std::set<int> m_framed;    // streams whose packets reached a whole frame since the opening or seek
    static constexpr LONGLONG kNoSkip = LLONG_MIN;
    LONGLONG m_skipFromStart = kNoSkip;  // what is skipped from the start: nothing, or what ends before it
    LONGLONG m_skipUntil = kNoSkip;      // packets that end by this time are skipped
    bool m_atStart = true;     // nothing read since the opening

    static int ReadCallback(void* opaque, uint8_t* buffer, int size);
    static int64_t SeekCallback(void* opaque, int64_t offset, int whence);
};
