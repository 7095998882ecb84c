// DVD sub-picture units decoded by FFmpeg into paletted bitmaps. Samples may
// cut the units anywhere: FFmpeg's parser joins them. A unit takes the start
// time of the sample it began in; its display times count from there.
#pragma once

#include "FfmpegDeleter.h"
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
    void DecodeUnit(const uint8_t* data, int size, int64_t start, std::vector<Subpicture>& decoded);

    std::unique_ptr<AVCodecContext, FfmpegDeleter> m_context;
    std::unique_ptr<AVCodecContext, FfmpegDeleter> m_parserContext;
    std::unique_ptr<AVCodecParserContext, FfmpegDeleter> m_parser;
    std::unique_ptr<AVPacket, FfmpegDeleter> m_packet;
    std::vector<uint8_t> m_input;
    int64_t m_lastStart = 0;
};
