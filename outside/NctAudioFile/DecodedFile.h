// An audio file opened for reading (WAV, MP3, MP2, Ogg Vorbis): its format
// and length, and its sound decoded into interleaved 16-bit samples of the
// rate and channels asked for. Failures throw AudioFileError: a file without
// audio does not open, and a read that meets the end of the data before the
// length that the file declares fails instead of ending early.
#pragma once

#include "FfmpegDeleter.h"
#include "PcmConverter.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct AVFormatContext;

namespace nctfile {

class DiskFile;

class DecodedFile
{
public:
    explicit DecodedFile(const std::wstring& path);
    ~DecodedFile();
    DecodedFile(const DecodedFile&) = delete;
    DecodedFile& operator=(const DecodedFile&) = delete;

    long Frequency() const { return m_frequency; }
    long Channels() const { return m_channels; }
    // Frames per channel as the file declares them.
    int64_t Frames() const { return m_frames; }
    const std::string& FormatText() const { return m_formatText; }

    // The layout of what Read gives from now on.
    void SetOutput(long frequency, long channels);
    // Up to count samples (all channels counted, whole frames); empty at the end.
    std::vector<int16_t> Read(size_t count);

private:
    struct FormatDeleter
    {
        void operator()(AVFormatContext* context) const;
    };

    // Decodes the next packet into m_ready; false at the end of the file.
    bool DecodeMore();
    void Receive();
    void CheckComplete() const;

    std::unique_ptr<DiskFile> m_file;
    std::unique_ptr<AVFormatContext, FormatDeleter> m_format;
    std::unique_ptr<AVCodecContext, FfmpegDeleter> m_decoder;
    std::unique_ptr<AVPacket, FfmpegDeleter> m_packet;
    std::unique_ptr<AVFrame, FfmpegDeleter> m_frame;
    int m_streamIndex = -1;
    long m_frequency = 0;
    long m_channels = 0;
    int64_t m_frames = 0;
    bool m_lengthExact = false;
    std::string m_formatText;

    std::unique_ptr<PcmConverter> m_converter;
    long m_outChannels = 0;
    std::vector<int16_t> m_ready;
    int64_t m_decodedFrames = 0;
    bool m_ended = false;
};

}  // namespace nctfile
