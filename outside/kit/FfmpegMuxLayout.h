// A file layout made by a libavformat muxer, writing through an AVIO
// context into the part file.
#pragma once

#include "AudioSinkFilter.h"

#include <cstdint>
#include <memory>

extern "C" {
struct AVFormatContext;
struct AVIOContext;
}

class CFfmpegMuxLayout : public CAudioFileLayout
{
public:
    ~CFfmpegMuxLayout() override;

    // A layout for the container format with one stream of the type's
    // codec; E_FAIL for an unknown format, VFW_E_TYPE_NOT_ACCEPTED for a
    // type without a known codec.
    static HRESULT Create(const char* format, const AM_MEDIA_TYPE& type, std::unique_ptr<CAudioFileLayout>& layout);
    // Whether the type maps to a codec.
    static bool Accepts(const AM_MEDIA_TYPE& type);

    HRESULT Begin(CPartFile& file) override;
    HRESULT Write(CPartFile& file, IMediaSample* sample) override;
    HRESULT Complete(CPartFile& file) override;

private:
    CFfmpegMuxLayout() = default;
    HRESULT WriteHeader();
    static int WriteCallback(void* opaque, uint8_t* buffer, int size);
    static int64_t SeekCallback(void* opaque, int64_t offset, int whence);

    AVFormatContext* m_format = nullptr;
    AVIOContext* m_io = nullptr;
    CPartFile* m_file = nullptr;
    LONGLONG m_position = 0;
    bool m_headerWritten = false;
    // The time of the next sample for one that comes without a time.
    LONGLONG m_nextTime = 0;
};
