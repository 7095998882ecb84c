/*
 * Checks and converts a snapshot picture stored as YUV samples into a packed 24-bit DIB.
 * DSGYuvPictureBytes decides whether a header is usable and how many bytes its pixels take;
 * DSGYuvToRgb repeats none of those checks, so it may run only after a non-zero size was compared
 * with the buffer. Both treat the planes or pixel pairs as lying directly one after another,
 * without row padding.
 */
#include "DSGSnapshotYuv.h"

#include <algorithm>

namespace {

// The first character lands in the lowest byte, as biCompression stores it: 'Y','V','1','2' gives
// 0x32315659. The cast through BYTE keeps a negative char from filling the higher bytes with ones.
constexpr DWORD FourCC(char a, char b, char c, char d)
{
    return static_cast<DWORD>(static_cast<BYTE>(a)) | (static_cast<DWORD>(static_cast<BYTE>(b)) << 8) |
           (static_cast<DWORD>(static_cast<BYTE>(c)) << 16) | (static_cast<DWORD>(static_cast<BYTE>(d)) << 24);
}

const DWORD kYv12 = FourCC('Y', 'V', '1', '2');
const DWORD kI420 = FourCC('I', '4', '2', '0');
const DWORD kIyuv = FourCC('I', 'Y', 'U', 'V');
const DWORD kYuy2 = FourCC('Y', 'U', 'Y', '2');
const DWORD kUyvy = FourCC('U', 'Y', 'V', 'Y');

bool Planar(DWORD compression)
{
    return compression == kYv12 || compression == kI420 || compression == kIyuv;
}

BYTE Clamp(int value)
{
    return static_cast<BYTE>(std::min(255, std::max(0, value)));
}

// BT.601 studio range to RGB, in B, G, R order.
void PutPixel(BYTE* out, int y, int u, int v)
{
    // Fixed-point factors scaled by 256; adding 128 rounds before the shift. With u = v = 128, y =
    // 235 gives (298 * 219 + 128) >> 8 = 255 and y = 16 gives 0. A y of 255 would give 278, hence
    // the clamp.
    const int c = 298 * (y - 16);
    const int d = u - 128;
    const int e = v - 128;
    out[0] = Clamp((c + 516 * d + 128) >> 8);
    out[1] = Clamp((c - 100 * d - 208 * e + 128) >> 8);
    out[2] = Clamp((c + 409 * e + 128) >> 8);
}

}  // namespace

bool DSGIsYuvPicture(const BITMAPINFOHEADER& header)
{
    const DWORD compression = header.biCompression;
    return Planar(compression) || compression == kYuy2 || compression == kUyvy;
}

size_t DSGYuvPictureBytes(const BITMAPINFOHEADER& header)
{
    // Two neighbouring pixels share one U and one V, so an odd width has no valid layout.
    if (!DSGIsYuvPicture(header) || header.biWidth <= 0 || header.biWidth % 2 != 0 || header.biHeight == 0)
        return 0;
    const ULONGLONG width = static_cast<ULONGLONG>(header.biWidth);
    // The subtraction is done in 64 bits, so even the most negative height has a positive
    // counterpart.
    const ULONGLONG height = header.biHeight < 0 ? 0ULL - header.biHeight : static_cast<ULONGLONG>(header.biHeight);
    if (Planar(header.biCompression) && height % 2 != 0)
        return 0;
    // 160 x 120 takes 28800 bytes in a planar format and 38400 in a packed one.
    const ULONGLONG bytes = Planar(header.biCompression) ? width * height * 3 / 2 : width * height * 2;
    return bytes <= 0x7FFFFFFF ? static_cast<size_t>(bytes) : 0;
}

std::vector<BYTE> DSGYuvToRgb(const BITMAPINFOHEADER& header, const BYTE* pixels)
{
    const int width = header.biWidth;
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // DIB rows are padded to a multiple of four bytes: a width of 162 needs 486 bytes and gets
    // 488.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + stride * static_cast<size_t>(height));
    auto* out = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    out->biSize = sizeof(BITMAPINFOHEADER);
    out->biWidth = width;
    out->biHeight = height;
    out->biPlanes = 1;
    out->biBitCount = 24;
    out->biCompression = BI_RGB;
    out->biSizeImage = static_cast<DWORD>(stride * static_cast<size_t>(height));
    BYTE* rows = dib.data() + sizeof(BITMAPINFOHEADER);

    const size_t lumaBytes = static_cast<size_t>(width) * static_cast<size_t>(height);
    const size_t chromaBytes = lumaBytes / 4;
    const BYTE* firstChroma = pixels + lumaBytes;
    const BYTE* secondChroma = firstChroma + chromaBytes;
    // YV12 keeps V before U, I420 U before V.
    const BYTE* uPlane = header.biCompression == kYv12 ? secondChroma : firstChroma;
    const BYTE* vPlane = header.biCompression == kYv12 ? firstChroma : secondChroma;
    for (int row = 0; row < height; ++row) {
        // The source rows go top-down, a DIB's bottom-up.
        BYTE* outRow = rows + stride * static_cast<size_t>(height - 1 - row);
        for (int x = 0; x < width; ++x) {
            int y, u, v;
            if (Planar(header.biCompression)) {
                // One chroma sample covers a 2 x 2 block: with width 4, row 3 and x 2 use sample 1
                // * 2 + 1 = 3.
                const size_t chroma = static_cast<size_t>(row / 2) * static_cast<size_t>(width / 2) + x / 2;
                y = pixels[static_cast<size_t>(row) * width + x];
                u = uPlane[chroma];
                v = vPlane[chroma];
            } else {
                // Four bytes hold two pixels, so x is rounded down to its pair: in row 0, x = 5
                // reads the group at byte 8, and its YUY2 luma is pair[2].
                const BYTE* pair = pixels + (static_cast<size_t>(row) * width + (x & ~1)) * 2;
                const bool yuy2 = header.biCompression == kYuy2;
                y = yuy2 ? pair[(x & 1) * 2] : pair[(x & 1) * 2 + 1];
                u = yuy2 ? pair[1] : pair[0];
                v = yuy2 ? pair[3] : pair[2];
            }
            PutPixel(outRow + static_cast<size_t>(x) * 3, y, u, v);
        }
    }
    return dib;
}
