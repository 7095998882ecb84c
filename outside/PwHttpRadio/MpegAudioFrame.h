// MPEG audio frame headers and a splitter that cuts a byte stream into
// whole frames once it has found two frames in a row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MpegFrameHeader
{
    int version = 0;  // 1 MPEG-1, 2 MPEG-2, 25 MPEG-2.5
    int layer = 0;    // 1, 2 or 3
    int bitrateKbps = 0;
    int sampleRate = 0;
    int channels = 0;
    int frameBytes = 0;
    int samplesPerFrame = 0;
};

// Reads the four header bytes at p; false for anything that is no valid
// header (free format and reserved values included).
bool ParseMpegFrameHeader(const uint8_t* p, MpegFrameHeader& header);

class CMpegFrameSplitter
{
public:
    // Adds stream bytes; whole frames go to the end of frames.
    void Feed(const uint8_t* data, size_t size, std::vector<std::string>& frames);
    // Whether two frames in a row were found; then Format() describes the stream.
    bool Synchronised() const { return m_synchronised; }
    const MpegFrameHeader& Format() const { return m_format; }
    // Bytes dropped while looking for frames since the last frame.
    size_t SkippedBytes() const { return m_skipped; }

private:
    // Whether a header at offset matches the stream's format (any once unsynchronised).
    bool FrameAt(size_t offset, MpegFrameHeader& header) const;

    std::string m_pending;
    bool m_synchronised = false;
    MpegFrameHeader m_format;
    size_t m_skipped = 0;
};
