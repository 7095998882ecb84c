#include "FfmpegVideoStream.h"

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>

namespace {

constexpr AVRational kUnits = {1, 10000000};

HRESULT LibraryError(int error)
{
    return error == AVERROR(ENOMEM) ? E_OUTOFMEMORY : E_FAIL;
}

}  // namespace

CFfmpegVideoStream::CFfmpegVideoStream() = default;
CFfmpegVideoStream::~CFfmpegVideoStream() = default;

HRESULT CFfmpegVideoStream::Open(const VideoStreamSetup& setup)
{
    av_log_set_level(AV_LOG_QUIET);
    const AVCodec* codec = avcodec_find_decoder(setup.codec);
    if (!codec)
        return VFW_E_UNSUPPORTED_VIDEO;
    m_context.reset(avcodec_alloc_context3(codec));
    m_packet.reset(av_packet_alloc());
    m_frame.reset(av_frame_alloc());
    if (!m_context || !m_packet || !m_frame)
        return E_OUTOFMEMORY;
    if (!setup.extradata.empty()) {
        m_context->extradata =
            static_cast<uint8_t*>(av_mallocz(setup.extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!m_context->extradata)
            return E_OUTOFMEMORY;
        std::memcpy(m_context->extradata, setup.extradata.data(), setup.extradata.size());
        m_context->extradata_size = static_cast<int>(setup.extradata.size());
    }
    m_context->width = setup.width;
    m_context->height = setup.height;
    m_context->pkt_timebase = kUnits;
    const int error = avcodec_open2(m_context.get(), codec, nullptr);
    if (error < 0)
        return LibraryError(error);
    if (!setup.wholePictures) {
        // The parser keeps its guesses about the stream in a context of its own.
        m_parser.reset(av_parser_init(setup.codec));
        if (m_parser)
            m_parserContext.reset(avcodec_alloc_context3(nullptr));
        if (m_parser && !m_parserContext)
            return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CFfmpegVideoStream::Decode(const BYTE* data, size_t size, int64_t start, const PictureSink& sink)
{
    if (!m_context)
        return E_UNEXPECTED;
    m_input.assign(data, data + size);
    const int length = static_cast<int>(size);
    m_input.resize(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    if (!m_parser)
        return length ? DecodePacket(m_input.data(), length, start, sink) : S_OK;
    const uint8_t* in = m_input.data();
    for (int left = length; left > 0;) {
        uint8_t* picture = nullptr;
        int pictureSize = 0;
        const int used = av_parser_parse2(m_parser.get(), m_parserContext.get(), &picture, &pictureSize, in, left,
                                          start, AV_NOPTS_VALUE, 0);
        if (used < 0)
            return LibraryError(used);
        // The start goes with the first bytes of the sample only.
        start = AV_NOPTS_VALUE;
        in += used;
        left -= used;
        if (pictureSize > 0) {
            const HRESULT hr = DecodePacket(picture, pictureSize, m_parser->pts, sink);
            if (FAILED(hr))
                return hr;
        } else if (used == 0) {
            break;
        }
    }
    return S_OK;
}

HRESULT CFfmpegVideoStream::Drain(const PictureSink& sink)
{
    if (!m_context)
        return E_UNEXPECTED;
    if (m_parser) {
        uint8_t* picture = nullptr;
        int pictureSize = 0;
        av_parser_parse2(m_parser.get(), m_parserContext.get(), &picture, &pictureSize, nullptr, 0, AV_NOPTS_VALUE,
                         AV_NOPTS_VALUE, 0);
        if (pictureSize > 0) {
            const HRESULT hr = DecodePacket(picture, pictureSize, m_parser->pts, sink);
            if (FAILED(hr))
                return hr;
        }
    }
    return DecodePacket(nullptr, 0, AV_NOPTS_VALUE, sink);
}

HRESULT CFfmpegVideoStream::DecodePacket(const uint8_t* data, int size, int64_t start, const PictureSink& sink)
{
    AVPacket* packet = nullptr;
    if (data) {
        packet = m_packet.get();
        packet->data = const_cast<uint8_t*>(data);
        packet->size = size;
        packet->pts = start;
        packet->dts = AV_NOPTS_VALUE;
    }
    for (;;) {
        const int sent = avcodec_send_packet(m_context.get(), packet);
        if (sent != AVERROR(EAGAIN)) {
            if (sent == AVERROR(ENOMEM))
                return E_OUTOFMEMORY;
            if (sent < 0 && sent != AVERROR_EOF)
                ++m_rejectedPackets;
            return ReceivePictures(sink);
        }
        // The codec holds pictures back until they are taken.
        const HRESULT hr = ReceivePictures(sink);
        if (FAILED(hr))
            return hr;
    }
}

HRESULT CFfmpegVideoStream::ReceivePictures(const PictureSink& sink)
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
        m_decodedPictures = true;
        const HRESULT hr = sink(*m_frame);
        av_frame_unref(m_frame.get());
        if (FAILED(hr))
            return hr;
    }
}
