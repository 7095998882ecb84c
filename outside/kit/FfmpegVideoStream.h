// One stream of compressed video decoded by FFmpeg into pictures. Samples
// that may cut pictures anywhere go through the codec's parser; otherwise
// each sample is one packet. A sample's start time goes with the picture
// that begins in it and comes out, reordered by the codec, as the decoded
// picture's best-effort timestamp (100-ns units, AV_NOPTS_VALUE when none).
// Packets that the codec rejects are skipped and counted.
#pragma once

#include "FfmpegCodecStream.h"
#include "FfmpegVideoTypes.h"

class CFfmpegVideoStream
{
public:
    // Takes each decoded picture; a failure stops the decoding and is returned.
    using PictureSink = CFfmpegCodecStream::FrameSink;

    // VFW_E_UNSUPPORTED_VIDEO when FFmpeg has no decoder of the codec.
    HRESULT Open(const VideoStreamSetup& setup);
    // A sample's bytes in, with its start time or AV_NOPTS_VALUE.
    HRESULT Decode(const BYTE* data, size_t size, int64_t start, const PictureSink& sink)
    {
        return m_codec.Decode(data, size, start, sink);
    }
    // The end of the stream: the pictures that the parser and codec held back.
    HRESULT Drain(const PictureSink& sink) { return m_codec.Drain(sink); }

    bool DecodedPictures() const { return m_codec.DecodedFrames(); }
    long RejectedPackets() const { return m_codec.RejectedPackets(); }

private:
    CFfmpegCodecStream m_codec;
};
