/*
 * Generates the test clip and compares pictures with it. MakeRawClip draws each picture once as
 * BGRA with the top row first, keeps it as the reference, and converts that same picture into a
 * sample of the wanted subtype, with a media type to match. QuadrantDifference later sets a
 * decoded picture against the reference by the mean colours of its quadrants, so that coding noise
 * averages out while a wrong layout or colour shows.
 */
#include "RawPictures.h"

#include "VideoTestGraph.h"

#include <algorithm>
#include <cmath>

namespace {

struct Rgb
{
    int red, green, blue;
};

// The quadrants' colours: a turned or mirrored picture, or swapped colour planes, changes their means.
const Rgb kQuadrants[4] = {{200, 60, 60}, {60, 200, 60}, {60, 60, 200}, {150, 150, 150}};

BYTE Clamp(double value)
{
    return static_cast<BYTE>(std::clamp(std::lround(value), 0L, 255L));
}

std::string MakePicture(int index)
{
    std::string bgra(static_cast<size_t>(kRawWidth) * kRawHeight * 4, '\0');
    for (LONG y = 0; y < kRawHeight; ++y) {
        for (LONG x = 0; x < kRawWidth; ++x) {
            // The lower half adds 2 and the right half 1: the pixel at x 100, y 60 takes entry 3,
            // the grey one.
            const Rgb& base = kQuadrants[(y >= kRawHeight / 2 ? 2 : 0) + (x >= kRawWidth / 2 ? 1 : 0)];
            // A grain that moves by two pixels a picture, so that each picture costs bits.
            const unsigned hash = static_cast<unsigned>((x + 2 * index) * 73856093u ^ y * 19349663u);
            // The remainder is 0 to 40, so the grain is -20 to 20. With base colours from 60 to
            // 200 the channels stay within 40 to 220 and are never clipped, which would shift the
            // means.
            const int grain = static_cast<int>((hash >> 7) % 41) - 20;
            const size_t at = (static_cast<size_t>(y) * kRawWidth + x) * 4;
            bgra[at] = static_cast<char>(Clamp(base.blue + grain));
            bgra[at + 1] = static_cast<char>(Clamp(base.green + grain));
            bgra[at + 2] = static_cast<char>(Clamp(base.red + grain));
            bgra[at + 3] = static_cast<char>(0xFF);
        }
    }
    return bgra;
}

struct Yuv
{
    double y, u, v;
};

// BT.601 in video range, as the decoders turn it back.
Yuv YuvAt(const std::string& bgra, LONG x, LONG y)
{
    const size_t at = (static_cast<size_t>(y) * kRawWidth + x) * 4;
    // Through BYTE, because a signed char would turn 200 into -56.
    const double b = static_cast<BYTE>(bgra[at]), g = static_cast<BYTE>(bgra[at + 1]),
                 r = static_cast<BYTE>(bgra[at + 2]);
    // White gives 16 + 219.859 * 255 / 256 = 235 and black 16. The weights of U and V each add up
    // to zero, so any grey gives 128.
    return {16 + (65.738 * r + 129.057 * g + 25.064 * b) / 256, 128 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256,
            128 + (112.439 * r - 94.154 * g - 18.285 * b) / 256};
}

// Bytes go out as Y, U, Y, V for two pixels that share their mean chroma. The width must be even,
// as x + 1 is read without a check.
std::string ToYuy2(const std::string& bgra)
{
    std::string out;
    for (LONG y = 0; y < kRawHeight; ++y) {
        for (LONG x = 0; x < kRawWidth; x += 2) {
            const Yuv a = YuvAt(bgra, x, y), b = YuvAt(bgra, x + 1, y);
            out += static_cast<char>(Clamp(a.y));
            out += static_cast<char>(Clamp((a.u + b.u) / 2));
            out += static_cast<char>(Clamp(b.y));
            out += static_cast<char>(Clamp((a.v + b.v) / 2));
        }
    }
    return out;
}

// Full-size luma, then two chroma planes of a quarter size each: 12288 + 2 * 3072 = 18432 bytes.
// Width and height must be even.
std::string ToPlanar(const std::string& bgra, bool vFirst)
{
    std::string luma, u, v;
    for (LONG y = 0; y < kRawHeight; ++y)
        for (LONG x = 0; x < kRawWidth; ++x)
            luma += static_cast<char>(Clamp(YuvAt(bgra, x, y).y));
    for (LONG y = 0; y < kRawHeight; y += 2) {
        for (LONG x = 0; x < kRawWidth; x += 2) {
            double sumU = 0, sumV = 0;
            for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
                const Yuv sample = YuvAt(bgra, x + dx, y + dy);
                sumU += sample.u;
                sumV += sample.v;
            }
            u += static_cast<char>(Clamp(sumU / 4));
            v += static_cast<char>(Clamp(sumV / 4));
        }
    }
    // YV12 stores V before U; I420 and IYUV store U first.
    return luma + (vFirst ? v + u : u + v);
}

// Three bytes a pixel take blue, green and red and drop the alpha. Rows need no padding, since 128
// * 3 = 384 is already a multiple of four.
std::string ToBottomUpRgb(const std::string& bgra, int bytesPerPixel)
{
    std::string out;
    for (LONG y = kRawHeight - 1; y >= 0; --y)
        for (LONG x = 0; x < kRawWidth; ++x)
            out.append(bgra, (static_cast<size_t>(y) * kRawWidth + x) * 4, static_cast<size_t>(bytesPerPixel));
    return out;
}

}  // namespace

// A subtype that is not named here is treated as planar with U first and 12 bits. The count must
// be at least 1, because the image size is read from the first sample.
RawClip MakeRawClip(REFGUID subtype, int count)
{
    RawClip clip;
    const bool rgb = subtype == MEDIASUBTYPE_RGB24 || subtype == MEDIASUBTYPE_RGB32;
    const WORD bits = subtype == MEDIASUBTYPE_YUY2    ? 16
                      : subtype == MEDIASUBTYPE_RGB24 ? 24
                      : subtype == MEDIASUBTYPE_RGB32 ? 32
                                                      : 12;
    for (int index = 0; index < count; ++index) {
        clip.pictures.push_back(MakePicture(index));
        const std::string& picture = clip.pictures.back();
        clip.samples.push_back(subtype == MEDIASUBTYPE_YUY2 ? ToYuy2(picture)
                               : rgb                        ? ToBottomUpRgb(picture, bits / 8)
                                                            : ToPlanar(picture, subtype == MEDIASUBTYPE_YV12));
    }
    VIDEOINFOHEADER info = {};
    info.AvgTimePerFrame = kRawFrameTime;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kRawWidth;
    // A positive height means bottom-up for RGB, which is the row order ToBottomUpRgb writes.
    info.bmiHeader.biHeight = kRawHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bits;
    // For the YUV subtypes the first field of the GUID is the FOURCC code.
    info.bmiHeader.biCompression = rgb ? BI_RGB : subtype.Data1;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(clip.samples.front().size());
    clip.type.majortype = MEDIATYPE_Video;
    clip.type.subtype = subtype;
    clip.type.bFixedSizeSamples = TRUE;
    clip.type.lSampleSize = info.bmiHeader.biSizeImage;
    clip.type.SetFormat(FORMAT_VideoInfo, &info, sizeof(info));
    return clip;
}

// Both pictures are BGRA with the top row first and must hold width * height * 4 bytes.
double QuadrantDifference(const std::string& bgra, const std::string& expected, LONG width, LONG height)
{
    double worst = 0;
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        const LONG top = quadrant >= 2 ? height / 2 : 0;
        const LONG left = quadrant % 2 ? width / 2 : 0;
        // The mean of the quadrant's rows, taken over its columns only.
        MeanColour got, want;
        for (LONG y = top; y < top + height / 2; ++y) {
            const size_t at = (static_cast<size_t>(y) * width + left) * 4;
            const MeanColour a = MeanOf(bgra.substr(at, static_cast<size_t>(width / 2) * 4), width / 2, 0, 1);
            const MeanColour b = MeanOf(expected.substr(at, static_cast<size_t>(width / 2) * 4), width / 2, 0, 1);
            got.blue += a.blue, got.green += a.green, got.red += a.red;
            want.blue += b.blue, want.green += b.green, want.red += b.red;
        }
        // The row means were summed, so the difference is divided by the rows: 48 rows that are
        // each off by 3 give 144 / 48 = 3.
        worst = std::max(worst, Difference(got, want) / (height / 2));
    }
    return worst;
}
