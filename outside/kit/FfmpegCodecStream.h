// The decoding that the kit's audio and video streams share: an opened FFmpeg
// codec context, an optional parser in front of it that finds the packets in
// bytes cut anywhere, and the loop of sending packets and taking frames.
// Packets that the codec rejects are skipped and counted.
#pragma once

#include "FfmpegDeleter.h"

#include <windows.h>

#include <cstdint>

extern "C" {
#include <libavcodec/codec_id.h>
}

#include <functional>
#include <memory>
#include <vector>

struct AVCodecContext;
struct AVCodecParserContext;
struct AVFrame;
struct AVPacket;

using CodecContextPtr = std::unique_ptr<AVCodecContext, FfmpegDeleter>;

// An FFmpeg error as a result: E_OUTOFMEMORY for a lack of memory, else E_FAIL.
HRESULT FfmpegResult(int error);

class CFfmpegCodecStream
{
public:
    // Takes each decoded frame; a failure stops the decoding and is returned.
    using FrameSink = std::function<HRESULT(const AVFrame& frame)>;

    CFfmpegCodecStream();
    ~CFfmpegCodecStream();
    CFfmpegCodecStream(const CFfmpegCodecStream&) = delete;
    CFfmpegCodecStream& operator=(const CFfmpegCodecStream&) = delete;

    // A decoder context of the codec holding a copy of the configuration, for
    // the caller to set up and open: AVERROR_DECODER_NOT_FOUND when FFmpeg has
    // no decoder of the codec.
    static int NewContext(AVCodecID codec, const std::vector<BYTE>& extradata, CodecContextPtr& context);

    // Decodes with the opened context; with `parse`, through the codec's parser
    // when FFmpeg has one.
    HRESULT Start(CodecContextPtr context, bool parse);
    // Null until started.
    const AVCodecContext* Context() const { return m_context.get(); }

    // Bytes in, with the start time of the first of them or AV_NOPTS_VALUE:
    // through the parser when there is one, else as one packet.
    HRESULT Decode(const BYTE* data, size_t size, int64_t start, const FrameSink& sink);
    // Bytes of whole frames in as one packet, past the parser.
    HRESULT DecodePacket(const BYTE* data, size_t size, const FrameSink& sink);
    // The end of the stream: the frames that the parser and codec held back.
    HRESULT Drain(const FrameSink& sink);

    bool DecodedFrames() const { return m_decodedFrames; }
    long RejectedPackets() const { return m_rejectedPackets; }
    // A packet that never reached the codec counts as rejected too.
    void CountRejectedPacket() { ++m_rejectedPackets; }

private:
    // Copies the bytes into the padded input buffer.
    int Pad(const BYTE* data, size_t size);
    // Null data starts the draining.
    HRESULT SendPacket(const uint8_t* data, int size, int64_t start, const FrameSink& sink);
    HRESULT ReceiveFrames(const FrameSink& sink);

    CodecContextPtr m_context;
    CodecContextPtr m_parserContext;
    std::unique_ptr<AVCodecParserContext, FfmpegDeleter> m_parser;
    std::unique_ptr<AVPacket, FfmpegDeleter> m_packet;
    std::unique_ptr<AVFrame, FfmpegDeleter> m_frame;
    std::vector<uint8_t> m_input;
    bool m_decodedFrames = false;
    long m_rejectedPackets = 0;
};
