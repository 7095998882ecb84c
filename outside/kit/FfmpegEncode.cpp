/*
 * Passes one frame to an encoder and empties it of finished packets, so that the next frame finds
 * room.
 */
#include "FfmpegEncode.h"

#include "FfmpegCodecStream.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

HRESULT EncodeFrame(AVCodecContext& context, const AVFrame* frame, std::vector<PacketPtr>& packets)
{
    const int sent = avcodec_send_frame(&context, frame);
    // AVERROR_EOF means that the encoder was already told the end; its remaining packets are still
    // collected.
    if (sent < 0 && sent != AVERROR_EOF)
        return FfmpegResult(sent);
    for (;;) {
        // A new packet each round, as the list takes ownership.
        PacketPtr packet(av_packet_alloc());
        if (!packet)
            return E_OUTOFMEMORY;
        const int result = avcodec_receive_packet(&context, packet.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return S_OK;
        if (result < 0)
            return FfmpegResult(result);
        packets.push_back(std::move(packet));
    }
}
