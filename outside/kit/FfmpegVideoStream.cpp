/*
 * Opens an FFmpeg decoder from a stream setup and hands it to the codec stream, which does the
 * decoding.
 */
#include "FfmpegVideoStream.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

constexpr AVRational kUnits = {1, 10000000};

}  // namespace

HRESULT CFfmpegVideoStream::Open(const VideoStreamSetup& setup)
{
    av_log_set_level(AV_LOG_QUIET);
    CodecContextPtr context;
    int error = CFfmpegCodecStream::NewContext(setup.codec, setup.extradata, context);
    if (error == AVERROR_DECODER_NOT_FOUND)
        return VFW_E_UNSUPPORTED_VIDEO;
    if (error >= 0) {
        context->width = setup.width;
        context->height = setup.height;
        // Tells the decoder that packet times count 100-ns units.
        context->pkt_timebase = kUnits;
        error = avcodec_open2(context.get(), context->codec, nullptr);
    }
    if (error < 0)
        return FfmpegResult(error);
    // Start takes over the context; its flag asks for parsing when samples may cut pictures.
    return m_codec.Start(std::move(context), !setup.wholePictures);
}
