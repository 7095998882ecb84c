/*
 * Turns the bytes of DVD sub-picture samples into timed bitmaps with FFmpeg. Open must succeed
 * before Decode, which feeds each sample to the parser and hands the whole units it returns to
 * DecodeUnit. The parser and m_lastStart keep their state between samples, so samples must come in
 * stream order, and a break in the stream needs a fresh object.
 */
#include "SubpictureDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>

namespace {

constexpr int64_t kUnitsPerMillisecond = 10000;

}  // namespace

CSubpictureDecoder::CSubpictureDecoder() = default;
CSubpictureDecoder::~CSubpictureDecoder() = default;

HRESULT CSubpictureDecoder::Open()
{
    av_log_set_level(AV_LOG_QUIET);
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_DVD_SUBTITLE);
    if (!codec)
        return VFW_E_UNSUPPORTED_VIDEO;
    m_context.reset(avcodec_alloc_context3(codec));
    m_parser.reset(av_parser_init(AV_CODEC_ID_DVD_SUBTITLE));
    m_parserContext.reset(avcodec_alloc_context3(nullptr));
    m_packet.reset(av_packet_alloc());
    if (!m_context || !m_parser || !m_parserContext || !m_packet)
        return E_OUTOFMEMORY;
    return avcodec_open2(m_context.get(), codec, nullptr) < 0 ? E_FAIL : S_OK;
}

HRESULT CSubpictureDecoder::Decode(const BYTE* data, size_t size, int64_t start, std::vector<Subpicture>& decoded)
{
    m_input.assign(data, data + size);
    // FFmpeg may read past the end of its input, so the copy carries zeroed padding that the size
    // passed on does not count.
    m_input.resize(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    const uint8_t* in = m_input.data();
    for (int left = static_cast<int>(size); left > 0;) {
        uint8_t* unit = nullptr;
        int unitSize = 0;
        const int used = av_parser_parse2(m_parser.get(), m_parserContext.get(), &unit, &unitSize, in, left, start,
                                          AV_NOPTS_VALUE, 0);
        if (used < 0)
            return E_FAIL;
        // The sample's time goes to the parser once; passing it again would stamp later units of
        // the same sample with it too.
        start = AV_NOPTS_VALUE;
        in += used;
        left -= used;
        if (unitSize > 0)
            DecodeUnit(unit, unitSize, m_parser->pts, decoded);
        else if (used == 0)
            break;
    }
    return S_OK;
}

void CSubpictureDecoder::DecodeUnit(const uint8_t* data, int size, int64_t start, std::vector<Subpicture>& decoded)
{
    // A unit without a time follows the one before it.
    if (start != AV_NOPTS_VALUE)
        m_lastStart = start;
    // The packet only borrows the bytes, which stay owned by m_input or the parser.
    m_packet->data = const_cast<uint8_t*>(data);
    m_packet->size = size;
    AVSubtitle subtitle = {};
    int got = 0;
    if (avcodec_decode_subtitle2(m_context.get(), &subtitle, &got, m_packet.get()) < 0 || !got)
        return;
    for (unsigned index = 0; index < subtitle.num_rects; ++index) {
        const AVSubtitleRect& rect = *subtitle.rects[index];
        if (rect.type != SUBTITLE_BITMAP || rect.w <= 0 || rect.h <= 0 || !rect.data[0] || !rect.data[1])
            continue;
        Subpicture subpicture;
        // Display times are milliseconds from the unit's start: 20000000 with a delay of 500 gives
        // 25000000, that is 2.5 s. Without a later end, stop keeps its -1.
        subpicture.start = m_lastStart + subtitle.start_display_time * kUnitsPerMillisecond;
        if (subtitle.end_display_time > subtitle.start_display_time)
            subpicture.stop = m_lastStart + subtitle.end_display_time * kUnitsPerMillisecond;
        subpicture.x = rect.x;
        subpicture.y = rect.y;
        subpicture.width = rect.w;
        subpicture.height = rect.h;
        subpicture.indices.resize(static_cast<size_t>(rect.w) * rect.h);
        // Rows are copied one by one because FFmpeg's linesize may be wider than the bitmap, while
        // indices is packed.
        for (int row = 0; row < rect.h; ++row)
            std::memcpy(&subpicture.indices[static_cast<size_t>(row) * rect.w], rect.data[0] + row * rect.linesize[0],
                        rect.w);
        subpicture.palette.resize(rect.nb_colors);
        std::memcpy(subpicture.palette.data(), rect.data[1], rect.nb_colors * sizeof(DWORD));
        decoded.push_back(std::move(subpicture));
    }
    avsubtitle_free(&subtitle);
}
