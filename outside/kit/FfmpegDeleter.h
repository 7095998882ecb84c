// Frees what FFmpeg allocated and closes the inputs it opened, for std::unique_ptr.
#pragma once

struct AVCodecContext;
struct AVCodecParameters;
struct AVCodecParserContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

struct FfmpegDeleter
{
    void operator()(AVCodecContext* context) const;
    void operator()(AVCodecParameters* parameters) const;
    void operator()(AVCodecParserContext* parser) const;
    void operator()(AVFrame* frame) const;
    void operator()(AVPacket* packet) const;
    void operator()(SwrContext* resampler) const;
    void operator()(SwsContext* scaler) const;
};

// An input that avformat_open_input opened.
struct FfmpegInputCloser
{
    void operator()(AVFormatContext* format) const;
};
