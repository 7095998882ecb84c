/*
 * Keeps the list of timed sub-pictures and blends those due into a decoded picture. Add closes
 * earlier entries at the new start, DrawOver drops ended ones from the front and passes those that
 * cover the time to BlendSubpicture, and Clear empties the list. The mutex guards the list in all
 * three, as sub-pictures and pictures reach the filter through different pins.
 */
#include "SubpictureTrack.h"

#include <algorithm>

namespace {

struct Yuv
{
    int y, u, v;
};

// Studio-range BT.601, as the pictures are decoded.
Yuv YuvOf(DWORD argb)
{
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    // Fixed point with 8 fraction bits: white gives Y = 16 + (56228 >> 8) = 235 and U = V = 128.
    return {16 + ((66 * r + 129 * g + 25 * b + 128) >> 8), 128 + ((-38 * r - 74 * g + 112 * b + 128) >> 8),
            128 + ((112 * r - 94 * g - 18 * b + 128) >> 8)};
}

BYTE Mix(BYTE under, int over, int alpha)
{
    // Adding 127 rounds to the nearest value: 100 under 200 at alpha 128 is 38427 / 255 = 150, and
    // alpha 255 gives exactly the colour on top.
    return static_cast<BYTE>((under * (255 - alpha) + over * alpha + 127) / 255);
}

}  // namespace

void CSubpictureTrack::Add(Subpicture subpicture)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An entry from 0 to 50 is cut to 30 by a new one at 30. One that starts after the new one
    // gets stop = start, an empty span that is not drawn.
    for (Subpicture& shown : m_subpictures)
        if (shown.stop < 0 || shown.stop > subpicture.start)
            shown.stop = std::max(shown.start, subpicture.start);
    m_subpictures.push_back(std::move(subpicture));
}

void CSubpictureTrack::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_subpictures.clear();
}

void CSubpictureTrack::DrawOver(BYTE* picture, const PictureLayout& layout, REFERENCE_TIME time)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    while (!m_subpictures.empty() && m_subpictures.front().stop >= 0 && m_subpictures.front().stop <= time)
        m_subpictures.pop_front();
    for (const Subpicture& subpicture : m_subpictures)
        if (subpicture.start <= time && (subpicture.stop < 0 || time < subpicture.stop))
            BlendSubpicture(subpicture, picture, layout);
}

void BlendSubpicture(const Subpicture& subpicture, BYTE* picture, const PictureLayout& layout)
{
    // Right and bottom are exclusive; a sub-picture wholly outside the picture leaves the loops
    // empty.
    const LONG left = std::max<LONG>(subpicture.x, 0), top = std::max<LONG>(subpicture.y, 0);
    const LONG right = std::min(subpicture.x + subpicture.width, layout.width);
    const LONG bottom = std::min(subpicture.y + subpicture.height, layout.height);
    const bool rgb = layout.subtype == MEDIASUBTYPE_RGB32;
    std::vector<Yuv> yuv;
    for (DWORD colour : subpicture.palette)
        yuv.push_back(YuvOf(colour));
    for (LONG y = top; y < bottom; ++y) {
        BYTE* row = picture + static_cast<ptrdiff_t>(layout.bottomUp ? layout.height - 1 - y : y) * layout.stride;
        const BYTE* indices = subpicture.indices.data() + static_cast<size_t>(y - subpicture.y) * subpicture.width;
        for (LONG x = left; x < right; ++x) {
            const BYTE index = indices[x - subpicture.x];
            if (index >= subpicture.palette.size())
                continue;
            const DWORD colour = subpicture.palette[index];
            const int alpha = colour >> 24;
            if (alpha == 0)
                continue;
            if (rgb) {
                BYTE* pixel = row + x * 4;
                pixel[0] = Mix(pixel[0], colour & 0xFF, alpha);
                pixel[1] = Mix(pixel[1], (colour >> 8) & 0xFF, alpha);
                pixel[2] = Mix(pixel[2], (colour >> 16) & 0xFF, alpha);
                continue;
            }
            // YUY2: Y0 U Y1 V for each pair of pixels; the pair's colour from its first pixel.
            BYTE* pair = row + (x & ~1) * 2;
            // Pixel x = 5 has its pair at byte 8 and its Y at byte 10, and leaves U and V to pixel
            // 4.
            pair[(x & 1) * 2] = Mix(pair[(x & 1) * 2], yuv[index].y, alpha);
            if ((x & 1) == 0) {
                pair[1] = Mix(pair[1], yuv[index].u, alpha);
                pair[3] = Mix(pair[3], yuv[index].v, alpha);
            }
        }
    }
}
