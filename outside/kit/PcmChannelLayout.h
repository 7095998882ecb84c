// FFmpeg's channel layout of a PCM format, for the filters that link FFmpeg:
// the format's speaker positions, else those that Windows gives the channel
// count by default, else FFmpeg's default for the count.
#pragma once

#include "PcmFormat.h"

#include <cstdint>

extern "C" {
#include <libavutil/channel_layout.h>
}

inline AVChannelLayout ChannelLayoutOf(const PcmFormat& format)
{
    AVChannelLayout layout = {};
    const DWORD mask = format.channelMask ? format.channelMask : DefaultChannelMask(format.channels);
    if (mask == 0 || av_channel_layout_from_mask(&layout, mask) < 0 || layout.nb_channels != format.channels)
        av_channel_layout_default(&layout, format.channels);
    return layout;
}
