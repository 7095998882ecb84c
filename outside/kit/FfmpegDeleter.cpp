/*
 * Gives each FFmpeg type the release call that belongs to it, chosen by overload.
 */
#include "FfmpegDeleter.h"

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

void FfmpegDeleter::operator()(AVCodecContext* context) const
{
    // FFmpeg's free functions that take the pointer's address null only this local copy; the
    // unique_ptr drops its own.
    avcodec_free_context(&context);
}

void FfmpegDeleter::operator()(AVCodecParameters* parameters) const
{
    avcodec_parameters_free(&parameters);
}

void FfmpegDeleter::operator()(AVCodecParserContext* parser) const
{
    av_parser_close(parser);
}

void FfmpegDeleter::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

void FfmpegDeleter::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

void FfmpegDeleter::operator()(SwrContext* resampler) const
{
    swr_free(&resampler);
}

void FfmpegDeleter::operator()(SwsContext* scaler) const
{
    sws_freeContext(scaler);
}

void FfmpegInputCloser::operator()(AVFormatContext* format) const
{
    // Closes the input as well as freeing the context, unlike avformat_free_context.
    avformat_close_input(&format);
}
