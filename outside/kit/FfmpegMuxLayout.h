// A file layout made by a libavformat muxer, writing through an AVIO
// context into the part file.
#pragma once

#include "AudioSinkFilter.h"
#include "MuxInputStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <libavutil/rational.h>
struct AVFormatContext;
struct AVIOContext;
struct AVPacket;
}

class CFfmpegMuxLayout : public CAudioFileLayout
{
public:
    ~CFfmpegMuxLayout() override;

    // A layout for the container format with one stream of the type's
    // codec; E_FAIL for an unknown format, VFW_E_TYPE_NOT_ACCEPTED for a
    // type without a known codec.
    static HRESULT Create(const char* format, const AM_MEDIA_TYPE& type, std::unique_ptr<CAudioFileLayout>& layout);
    // A layout for the container format with the one stream that the input
    // makes (an encoder), and the metadata (FFmpeg's keys, UTF-8 values).
    static HRESULT CreateEncoded(const char* format, std::unique_ptr<CMuxInputStream> input,
                                 const std::vector<std::pair<std::string, std::string>>& metadata,
                                 std::unique_ptr<CAudioFileLayout>& layout);
    // Whether the type maps to a codec.
    static bool Accepts(const AM_MEDIA_TYPE& type);

    HRESULT Begin(CPartFile& file) override;
    HRESULT Write(CPartFile& file, IMediaSample* sample) override;
    HRESULT Complete(CPartFile& file) override;

private:
    CFfmpegMuxLayout() = default;
    HRESULT WriteHeader();
    HRESULT WritePacket(AVPacket* packet);
    static int WriteCallback(void* opaque, uint8_t* buffer, int size);
    static int64_t SeekCallback(void* opaque, int64_t offset, int whence);

    AVFormatContext* m_format = nullptr;
    AVIOContext* m_io = nullptr;
    CPartFile* m_file = nullptr;
    LONGLONG m_position = 0;
    bool m_headerWritten = false;
    // The encoder of the stream, with the time base of its packets; null
    // when the samples are the packets.
    std::unique_ptr<CMuxInputStream> m_input;
    AVRational m_inputTimeBase{1, 1};
    // The time of the next sample for one that comes without a time.
    LONGLONG m_nextTime = 0;
};
