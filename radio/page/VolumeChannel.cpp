/*
 * Cuts the channel into side-by-side strips, each with its own flat grey.
 */
#include "VolumeChannel.h"

#include <algorithm>

std::vector<VolumeStrip> VolumeChannelStrips(const CRect& channel)
{
    const int width = channel.Width();
    const int count = std::max(1, std::min(20, width));
    // A width of 105 gives 20 strips of 5 pixels, the last widened to 10; the step is 934, so the
    // grey runs from 200 to 130.
    const int stripWidth = width / count;
    const int step = 73 * 256 / count;
    std::vector<VolumeStrip> strips;
    int grey = 200 * 256;
    for (int i = 0; i < count; ++i, grey -= step) {
        CRect rect(channel.left + i * stripWidth, channel.top, channel.left + (i + 1) * stripWidth, channel.bottom);
        if (i == count - 1)
            rect.right = channel.right;
        const BYTE value = static_cast<BYTE>(grey >> 8);
        strips.push_back({rect, RGB(value, value, value)});
    }
    return strips;
}
