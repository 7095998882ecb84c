// One stream of compressed video decoded by FFmpeg into pictures. Samples
// that may cut pictures anywhere go through the codec's parser; otherwise
// each sample is one packet. A sample's start time goes with the picture
// that begins in it and comes out, reordered by the codec, as the decoded
// picture's best-effort timestamp (100-ns units, AV_NOPTS_VALUE when none).
// Packets that the codec rejects are skipped and counted.
#pragma once

#include "FfmpegDeleter.h"
#include "FfmpegVideoTypes.h"

#include <functional>
#include <memory>
#include <vector>

struct AVCodecContext;
struct AVCodecParserContext;
struct AVFrame;
struct AVPacket;

class CFfmpegVideoStream
{
public:
    // Takes each decoded picture; a failure stops the decoding and is returned.
    using PictureSink = std::function<HRESULT(const AVFrame& picture)>;

    CFfmpegVideoStream();
    ~CFfmpegVideoStream();
    CFfmpegVideoStream(const CFfmpegVideoStream&) = delete;
    CFfmpegVideoStream& operator=(const CFfmpegVideoStream&) = delete;

    // VFW_E_UNSUPPORTED_VIDEO when FFmpeg has no decoder of the codec.
    HRESULT Open(const VideoStreamSetup& setup);
    // A sample's bytes in, with its start time or AV_NOPTS_VALUE.
    HRESULT Decode(const BYTE* data, size_t size, int64_t start, const PictureSink& sink);
    // The end of the stream: the pictures that the parser and codec held back.
    HRESULT Drain(const PictureSink& sink);

    bool DecodedPictures() const { return m_decodedPictures; }
    long RejectedPackets() const { return m_rejectedPackets; }

private:
    // Null data starts the draining.
    HRESULT DecodePacket(const uint8_t* data, int size, int64_t start, const PictureSink& sink);
    HRESULT ReceivePictures(const PictureSink& sink);

    std::unique_ptr<AVCodecContext, FfmpegDeleter> m_context;
    std::unique_ptr<AVCodecContext, FfmpegDeleter> m_parserContext;
    std::unique_ptr<AVCodecParserContext, FfmpegDeleter> m_parser;
    std::unique_ptr<AVPacket, FfmpegDeleter> m_packet;
    std::unique_ptr<AVFrame, FfmpegDeleter> m_frame;
    std::vector<uint8_t> m_input;
    bool m_decodedPictures = false;
    long m_rejectedPackets = 0;
};
