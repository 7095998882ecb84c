// Frees what FFmpeg allocated, for std::unique_ptr.
#pragma once

struct AVCodecContext;
struct AVCodecParserContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

struct FfmpegDeleter
{
    void operator()(AVCodecContext* context) const;
    void operator()(AVCodecParserContext* parser) const;
    void operator()(AVFrame* frame) const;
    void operator()(AVPacket* packet) const;
    void operator()(SwrContext* resampler) const;
    void operator()(SwsContext* scaler) const;
};
