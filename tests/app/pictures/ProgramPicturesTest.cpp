// The pictures in Bravik.exe that the pages load by number: each exists with
// the size and the number of images its code expects, every image is a
// picture (many colours, not a flat square), and pictures on the magenta key
// have no blend of the key left around their edges.
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

const COLORREF kMagenta = RGB(255, 0, 255);
const COLORREF kToolBarGrey = RGB(192, 192, 192);
const COLORREF kWindow = RGB(255, 255, 255);
// RGB() leaves the top byte 0, so neither this value nor kClear can be equal to a real colour of a
// picture.
const COLORREF kNoKey = 0xFFFFFFFF;
// MFC's resource type of toolbars.
LPCSTR const kToolBarType = MAKEINTRESOURCEA(241);

// A transparent pixel of a picture with alpha.
const COLORREF kClear = 0xFF000000;

// A width of 0 stands for a picture that is missing or could not be read. The pixel at x, y is
// pixels[y * width + x].
struct Picture
{
    int width = 0;
    int height = 0;
    // RGB per pixel, top row first.
    std::vector<COLORREF> pixels;
};

class Program
{
public:
    // Bravik.exe is mapped for its resources only and none of its code runs. A failed load leaves
    // the handle null, which the test has to check before it asks for pictures.
    Program()
        : m_hModule(LoadLibraryExA(testsupport::ProgramFolder() + "Bravik.exe", nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
    }
    ~Program()
    {
        Gdiplus::GdiplusShutdown(m_gdiplusToken);
        if (m_hModule != nullptr)
            FreeLibrary(m_hModule);
    }
    // A copy would free the module and shut down GDI+ a second time.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    HMODULE Module() const { return m_hModule; }

    // Returns a copy of the bytes, empty when the number or the type does not exist, so that the
    // readers below need only check the size.
    std::vector<unsigned char> Resource(UINT nID, LPCSTR type) const
    {
        HRSRC hInfo = FindResourceA(m_hModule, MAKEINTRESOURCEA(nID), type);
        HGLOBAL hData = hInfo != nullptr ? LoadResource(m_hModule, hInfo) : nullptr;
        const auto* data = static_cast<const unsigned char*>(hData != nullptr ? LockResource(hData) : nullptr);
        if (data == nullptr)
            return {};
        return std::vector<unsigned char>(data, data + SizeofResource(m_hModule, hInfo));
    }

    // A 24- or 32-bit BITMAP resource.
    Picture Bitmap(UINT nID) const
    {
        Picture picture;
        const std::vector<unsigned char> data = Resource(nID, RT_BITMAP);
        // A bitmap resource starts with the info header; the file header of a .bmp file is not
        // stored. Data too short for it gives the empty picture.
        if (data.size() < sizeof(BITMAPINFOHEADER))
            return picture;
        BITMAPINFOHEADER header;
        std::memcpy(&header, data.data(), sizeof(header));
        const int bytesPerPixel = header.biBitCount / 8;
        if (header.biCompression != BI_RGB || (bytesPerPixel != 3 && bytesPerPixel != 4))
            return picture;
        const int width = header.biWidth;
        // A negative height marks rows stored top first. Otherwise the bottom row comes first, and
        // the loop below turns the order round: with 16 rows, y = 0 reads row 15.
        const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
        // Rows are padded to a multiple of four bytes: 90 pixels of 3 bytes are 270, and the row
        // takes 272.
        const size_t stride = (static_cast<size_t>(width) * bytesPerPixel + 3) / 4 * 4;
        if (data.size() < header.biSize + stride * height)
            return picture;
        picture.width = width;
        picture.height = height;
        for (int y = 0; y < height; ++y) {
            const int row = header.biHeight < 0 ? y : height - 1 - y;
            const unsigned char* bits = data.data() + header.biSize + stride * row;
            // The bytes lie in the order blue, green, red. The fourth byte of a 32-bit pixel is
            // passed over, so a bitmap never yields kClear.
            for (int x = 0; x < width; ++x, bits += bytesPerPixel)
                picture.pixels.push_back(RGB(bits[2], bits[1], bits[0]));
        }
        return picture;
    }

    // A PNG resource read through GDI+.
    Picture Png(UINT nID) const
    {
        Picture picture;
        const std::vector<unsigned char> data = Resource(nID, "PNG");
        if (data.empty())
            return picture;
        // CreateStreamOnHGlobal wants movable memory. Its TRUE hands the block over to the stream,
        // which frees it with the last Release.
        HGLOBAL hCopy = GlobalAlloc(GMEM_MOVEABLE, data.size());
        std::memcpy(GlobalLock(hCopy), data.data(), data.size());
        GlobalUnlock(hCopy);
        IStream* stream = nullptr;
        if (FAILED(CreateStreamOnHGlobal(hCopy, TRUE, &stream)))
            return picture;
        {
            // The inner block ends the bitmap before the stream is released, because GDI+ may read
            // from the stream for as long as the bitmap lives. It also has to be gone before
            // GdiplusShutdown.
            Gdiplus::Bitmap bitmap(stream);
            Gdiplus::BitmapData bits;
            Gdiplus::Rect all(0, 0, static_cast<INT>(bitmap.GetWidth()), static_cast<INT>(bitmap.GetHeight()));
            if (bitmap.GetLastStatus() == Gdiplus::Ok &&
                bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &bits) == Gdiplus::Ok) {
                picture.width = all.Width;
                picture.height = all.Height;
                for (int y = 0; y < all.Height; ++y) {
                    // Stride counts bytes and may be negative, hence the signed arithmetic on a
                    // char pointer.
                    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(bits.Scan0) +
                                                                        static_cast<ptrdiff_t>(y) * bits.Stride);
                    for (int x = 0; x < all.Width; ++x) {
                        const uint32_t argb = row[x];
                        // Pixels less than half opaque count as clear. The others swap their
                        // order, since ARGB holds red above blue and COLORREF holds blue above
                        // red.
                        picture.pixels.push_back(
                            (argb >> 24) < 128 ? kClear : RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
                    }
                }
                bitmap.UnlockBits(&bits);
            }
        }
        stream->Release();
        return picture;
    }

    // The buttons (not separators) of a TOOLBAR resource; -1 when it does not read.
    int ToolBarButtons(UINT nID) const
    {
        const std::vector<unsigned char> data = Resource(nID, kToolBarType);
        // The resource compiler's WORDs after a version, or windres's DWORDs without one.
        const auto count = [&](size_t unit, size_t headerUnits) {
            const auto read = [&](size_t i) {
                uint32_t value = 0;
                std::memcpy(&value, data.data() + i * unit, unit);
                return value;
            };
            const size_t units = data.size() / unit;
            if (units < headerUnits || units != headerUnits + read(headerUnits - 1))
                return -1;
            int buttons = 0;
            for (size_t i = headerUnits; i < units; ++i)
                buttons += read(i) != 0 ? 1 : 0;
            return buttons;
        };
        // A first WORD of 1 is the version and selects the WORD form. When that is absent or its
        // size does not fit, the DWORD form is tried.
        const int words = data.size() >= 2 && data[0] == 1 && data[1] == 0 ? count(2, 4) : -1;
        return words >= 0 ? words : count(4, 3);
    }

private:
    HMODULE m_hModule;
    ULONG_PTR m_gdiplusToken = 0;
};

// The colours of one image of a strip, without the key and clear pixels.
std::set<COLORREF> ImageColours(const Picture& picture, int image, int imageWidth, COLORREF key)
{
    // The strip must be at least (image + 1) * imageWidth wide, as the index is not checked here;
    // the test compares the widths before it calls.
    std::set<COLORREF> colours;
    for (int y = 0; y < picture.height; ++y)
        for (int x = image * imageWidth; x < (image + 1) * imageWidth; ++x) {
            const COLORREF c = picture.pixels[static_cast<size_t>(y) * picture.width + x];
            if (c != key && c != kClear)
                colours.insert(c);
        }
    return colours;
}

// A blend of magenta with something else: red and blue well above green.
bool IsMagentaFringe(COLORREF c)
{
    // Half magenta and half white is RGB(255, 128, 255), and 255 is above 128 + 80, so it counts.
    // A pale pink such as RGB(255, 200, 255) does not.
    return c != kMagenta && GetRValue(c) > GetGValue(c) + 80 && GetBValue(c) > GetGValue(c) + 80;
}

struct PictureCase
{
    const char* name;
    UINT nID;
    bool png;
    int width;  // of one image
    int height;
    int images;    // side by side; 0: as many as the toolbar of the same number has buttons
    COLORREF key;  // the transparent colour the code gives, kNoKey for alpha
};

const PictureCase kPictures[] = {
    {"erase method label", 183, true, 16, 16, 1, kNoKey},
    {"recorder and writer labels", 185, true, 16, 16, 1, kNoKey},
    {"audio files label", 209, true, 16, 16, 1, kNoKey},
    {"recording list rows in audio mode", 198, false, 16, 16, 2, kWindow},
    {"settings OK skin", 241, true, 78, 26, 3, kMagenta},
    {"task pane items", 201, false, 16, 16, 22, kMagenta},
    {"radio toolbar", 1099, false, 16, 16, 0, kToolBarGrey},
    {"file list toolbar", 164, false, 16, 16, 0, kToolBarGrey},
    {"menu images", 205, false, 16, 16, 0, kToolBarGrey},
    {"favourites toolbar", 206, false, 16, 16, 0, kToolBarGrey},
    {"editor toolbar", 174, false, 16, 16, 0, kToolBarGrey},
    {"editor effects toolbar", 175, false, 16, 16, 0, kToolBarGrey},
    {"maker logo", 311, false, 90, 40, 1, kMagenta},
    {"codec logo", 228, false, 90, 40, 1, kMagenta},
    {"partner logo", 28090, false, 90, 40, 1, kMagenta},
};

TEST(ProgramPictures, EachNamedPictureHasItsLayoutAndShowsAPicture)
{
    Program program;
    ASSERT_NE(nullptr, program.Module()) << "Bravik.exe beside the tests";
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.name);
        const Picture picture = c.png ? program.Png(c.nID) : program.Bitmap(c.nID);
        // Taking the count from the toolbar ties the two resources together: a button added
        // without its image makes the strip too narrow and fails the width check.
        const int images = c.images != 0 ? c.images : program.ToolBarButtons(c.nID);
        EXPECT_GT(images, 0) << "toolbar " << c.nID;
        EXPECT_EQ(c.width * images, picture.width) << "picture " << c.nID << " (0: missing)";
        EXPECT_EQ(c.height, picture.height);
        // Stops before ImageColours would read outside the pixels of a missing or narrow picture.
        if (images <= 0 || c.width * images != picture.width)
            continue;
        for (int i = 0; i < images; ++i) {
            const std::set<COLORREF> colours = ImageColours(picture, i, c.width, c.key);
            EXPECT_GE(colours.size(), 8u) << "image " << i << " is a flat shape";
            if (c.key == kMagenta) {
                // The key itself is already left out of the set, so what is counted here are the
                // different blended colours, not pixels.
                EXPECT_EQ(0, std::count_if(colours.begin(), colours.end(), IsMagentaFringe))
                    << "image " << i << " keeps blends of the magenta key";
            }
        }
    }
}

}  // namespace
