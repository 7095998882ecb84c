/*
 * Runs an opened FFmpeg decoder: bytes are copied into a padded buffer, cut into packets by the
 * parser if there is one, sent to the codec, and the frames that come out go to the caller's sink.
 * NewContext makes the context, the caller opens it, and Start must succeed before Decode,
 * DecodePacket or Drain, which otherwise return E_UNEXPECTED. One packet and one frame object are
 * reused throughout. Packets that the codec rejects only raise a counter, while lack of memory, a
 * parser error or a failing sink ends the call.
 */
#include "FfmpegCodecStream.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>

HRESULT FfmpegResult(int error)
{
    return error == AVERROR(ENOMEM) ? E_OUTOFMEMORY : E_FAIL;
}

CFfmpegCodecStream::CFfmpegCodecStream() = default;
CFfmpegCodecStream::~CFfmpegCodecStream() = default;

int CFfmpegCodecStream::NewContext(AVCodecID codec, const std::vector<BYTE>& extradata, CodecContextPtr& context)
{
    const AVCodec* decoder = avcodec_find_decoder(codec);
    if (!decoder)
        return AVERROR_DECODER_NOT_FOUND;
    context.reset(avcodec_alloc_context3(decoder));
    if (!context)
        return AVERROR(ENOMEM);
    if (!extradata.empty()) {
        // The context frees its extradata with FFmpeg's allocator, so the memory must come from
        // there. The zeroed padding is for decoders that read past the end.
        context->extradata = static_cast<uint8_t*>(av_mallocz(extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!context->extradata)
            return AVERROR(ENOMEM);
        std::memcpy(context->extradata, extradata.data(), extradata.size());
        context->extradata_size = static_cast<int>(extradata.size());
    }
    return 0;
}

HRESULT CFfmpegCodecStream::Start(CodecContextPtr context, bool parse)
{
    m_packet.reset(av_packet_alloc());
    m_frame.reset(av_frame_alloc());
    if (!m_packet || !m_frame)
        return E_OUTOFMEMORY;
    if (parse) {
        // The parser keeps its guesses about the stream in a context of its own.
        m_parser.reset(av_parser_init(context->codec_id));
        if (m_parser)
            m_parserContext.reset(avcodec_alloc_context3(nullptr));
        if (m_parser && !m_parserContext)
            return E_OUTOFMEMORY;
    }
    // Set last, so that a first Start that fails leaves the stream unstarted.
    m_context = std::move(context);
    return S_OK;
}

HRESULT CFfmpegCodecStream::Decode(const BYTE* data, size_t size, int64_t start, const FrameSink& sink)
{
    if (!m_context)
        return E_UNEXPECTED;
    const int length = Pad(data, size);
    if (!m_parser)
        return length ? SendPacket(m_input.data(), length, start, sink) : S_OK;
    const uint8_t* in = m_input.data();
    for (int left = length; left > 0;) {
        uint8_t* packet = nullptr;
        int packetSize = 0;
        // The parser may consume bytes without completing a packet, or return one that began in an
        // earlier call; it keeps the unfinished rest itself.
        const int used = av_parser_parse2(m_parser.get(), m_parserContext.get(), &packet, &packetSize, in, left, start,
                                          AV_NOPTS_VALUE, 0);
        if (used < 0)
            return FfmpegResult(used);
        // The start goes with the first bytes only.
        start = AV_NOPTS_VALUE;
        in += used;
        // Nothing consumed and no packet returned would repeat forever, hence the break below.
        left -= used;
        if (packetSize > 0) {
            // The time is the one that the parser matched to this packet, not the start passed in.
            const HRESULT hr = SendPacket(packet, packetSize, m_parser->pts, sink);
            if (FAILED(hr))
                return hr;
        } else if (used == 0) {
            break;
        }
    }
    return S_OK;
}

HRESULT CFfmpegCodecStream::DecodePacket(const BYTE* data, size_t size, const FrameSink& sink)
{
    if (!m_context)
        return E_UNEXPECTED;
    const int length = Pad(data, size);
    return SendPacket(m_input.data(), length, AV_NOPTS_VALUE, sink);
}

HRESULT CFfmpegCodecStream::Drain(const FrameSink& sink)
{
    if (!m_context)
        return E_UNEXPECTED;
    if (m_parser) {
        uint8_t* packet = nullptr;
        int packetSize = 0;
        // Empty input tells the parser that the stream is over, and it gives up the last packet,
        // whose end it could not see before.
        av_parser_parse2(m_parser.get(), m_parserContext.get(), &packet, &packetSize, nullptr, 0, AV_NOPTS_VALUE,
                         AV_NOPTS_VALUE, 0);
        if (packetSize > 0) {
            const HRESULT hr = SendPacket(packet, packetSize, m_parser->pts, sink);
            if (FAILED(hr))
                return hr;
        }
    }
    // A null packet puts the codec into draining, after which it accepts no further packets.
    return SendPacket(nullptr, 0, AV_NOPTS_VALUE, sink);
}

int CFfmpegCodecStream::Pad(const BYTE* data, size_t size)
{
    // The codec and parser read a little past the end.
    m_input.assign(data, data + size);
    // Pointers into the buffer hold only until the next call of Pad, as the vector may move.
    m_input.resize(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    return static_cast<int>(size);
}

HRESULT CFfmpegCodecStream::SendPacket(const uint8_t* data, int size, int64_t start, const FrameSink& sink)
{
    AVPacket* packet = nullptr;
    if (data) {
        packet = m_packet.get();
        // The packet only borrows the bytes: it has no buffer reference, so FFmpeg copies what it
        // wants to keep, and freeing the packet leaves them alone.
        packet->data = const_cast<uint8_t*>(data);
        packet->size = size;
        packet->pts = start;
        packet->dts = AV_NOPTS_VALUE;
    }
    for (;;) {
        const int sent = avcodec_send_packet(m_context.get(), packet);
        // EAGAIN means that the packet was not taken, so the same one is sent again once frames
        // have been removed. With other answers the loop ends here.
        if (sent != AVERROR(EAGAIN)) {
            if (sent == AVERROR(ENOMEM))
                return E_OUTOFMEMORY;
            // AVERROR_EOF only says that draining has already begun, so it is not counted as a
            // rejected packet.
            if (sent < 0 && sent != AVERROR_EOF)
                ++m_rejectedPackets;
            return ReceiveFrames(sink);
        }
        // The codec holds frames back until they are taken.
        const HRESULT hr = ReceiveFrames(sink);
        if (FAILED(hr))
            return hr;
    }
}

HRESULT CFfmpegCodecStream::ReceiveFrames(const FrameSink& sink)
{
    for (;;) {
        const int received = avcodec_receive_frame(m_context.get(), m_frame.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return S_OK;
        if (received == AVERROR(ENOMEM))
            return E_OUTOFMEMORY;
        if (received < 0) {
            // The codec dropped the packet it failed on.
            ++m_rejectedPackets;
            continue;
        }
        m_decodedFrames = true;
        const HRESULT hr = sink(*m_frame);
        // Released before the sink's result is looked at, so a failure does not keep the picture
        // or sound buffers. A sink that needs the data later must take its own reference.
        av_frame_unref(m_frame.get());
        if (FAILED(hr))
            return hr;
    }
}
