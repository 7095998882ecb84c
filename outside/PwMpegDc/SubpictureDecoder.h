// DVD sub-picture units decoded by FFmpeg into paletted bitmaps. Samples may
// cut the units anywhere: FFmpeg's parser joins them. A unit takes the start
// time of the sample it began in; its display times count from there.
#pragma once

#include "SubpictureTrack.h"

#include <cstdint>
#include <memory>
#include <vector>

struct AVCodecContext;
struct AVCodecParserContext;
struct AVPacket;

class CSubpictureDecoder
{
public:
    CSubpictureDecoder();
    ~CSubpictureDecoder();
    CSubpictureDecoder(const CSubpictureDecoder&) = delete;
    CSubpictureDecoder& operator=(const CSubpictureDecoder&) = delete;

    HRESULT Open();
    // A sample's bytes with its start time (100-ns units) or AV_NOPTS_VALUE;
    // the sub-pictures decoded from them are appended. Units that do not
    // decode are skipped.
    HRESULT Decode(const BYTE* data, size_t size, int64_t start, std::vector<Subpicture>& decoded);

private:
    struct Deleter
    {
        void operator()(AVCodecContext* context) const;
        void operator()(AVCodecParserContext* parser) const;
        void operator()(AVPacket* packet) const;
    };

    void DecodeUnit(const uint8_t* data, int size, int64_t start, std::vector<Subpicture>& decoded);

    std::unique_ptr<AVCodecContext, Deleter> m_context;
    std::unique_ptr<AVCodecContext, Deleter> m_parserContext;
    std::unique_ptr<AVCodecParserContext, Deleter> m_parser;
    std::unique_ptr<AVPacket, Deleter> m_packet;
    std::vector<uint8_t> m_input;
    int64_t m_lastStart = 0;
};
