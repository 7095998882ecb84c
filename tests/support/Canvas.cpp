/*
 * Draws through GDI into a memory bitmap whose pixels the program can also reach directly. The
 * constructor ties a device context to a DIB section, and m_bits points into that section for as
 * long as the canvas lives. GDI may batch its drawing, so the methods that touch m_bits flush it
 * first. Saving goes through GDI+, which the caller must have started.
 */
#include "Canvas.h"

#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

Canvas::Canvas(int width, int height, COLORREF fill) : m_width(width), m_height(height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run from the top down, so pixel (x, y) lies at m_bits[y *
    // width + x].
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC hScreen = ::GetDC(nullptr);
    m_hDC = ::CreateCompatibleDC(hScreen);
    m_hBitmap = ::CreateDIBSection(hScreen, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
    ::ReleaseDC(nullptr, hScreen);
    // The old bitmap is kept because the destructor must select it back before it can delete ours.
    m_hOld = ::SelectObject(m_hDC, m_hBitmap);
    RECT all = {0, 0, width, height};
    HBRUSH hBrush = ::CreateSolidBrush(fill);
    ::FillRect(m_hDC, &all, hBrush);
    ::DeleteObject(hBrush);
}

Canvas::~Canvas()
{
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hBitmap);
    ::DeleteDC(m_hDC);
}

bool Canvas::SetPixels(const std::vector<DWORD>& pixels)
{
    if (pixels.size() != static_cast<size_t>(m_width) * m_height)
        return false;
    ::GdiFlush();
    std::copy(pixels.begin(), pixels.end(), m_bits);
    return true;
}

COLORREF Canvas::Pixel(int x, int y) const
{
    ::GdiFlush();
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    // The bitmap holds 0x00RRGGBB but a COLORREF is 0x00BBGGRR: 0x00112233 comes back as
    // 0x00332211.
    DWORD value = m_bits[y * m_width + x];
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// The right and bottom edges are exclusive. Positions off the canvas read as CLR_INVALID, so they
// match no RGB colour.
int Canvas::Count(COLORREF colour, int left, int top, int right, int bottom) const
{
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x)
            count += Pixel(x, y) == colour ? 1 : 0;
    }
    return count;
}

namespace {

bool PngEncoder(CLSID& clsid)
{
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    if (size == 0)
        return false;
    // The size is in bytes and exceeds count structures, since the strings they point to lie in
    // the same buffer.
    std::vector<BYTE> buffer(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, encoders);
    for (UINT i = 0; i < count; ++i) {
        if (wcscmp(encoders[i].MimeType, L"image/png") == 0) {
            clsid = encoders[i].Clsid;
            return true;
        }
    }
    return false;
}

}  // namespace

bool Canvas::SavePng(LPCSTR path) const
{
    ::GdiFlush();
    CLSID clsid;
    if (!PngEncoder(clsid))
        return false;
    // The picture borrows m_bits without copying it; four bytes a pixel leave no padding between
    // rows.
    Gdiplus::Bitmap picture(m_width, m_height, m_width * 4, PixelFormat32bppRGB, reinterpret_cast<BYTE*>(m_bits));
    std::wstring wide(lstrlenA(path) + 1, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, path, -1, &wide[0], static_cast<int>(wide.size()));
    return picture.Save(wide.c_str(), &clsid, nullptr) == Gdiplus::Ok;
}

CString ArtefactFolder()
{
    // Wine maps Z: to the root of the Unix file system. The call below makes just the last folder
    // of the path, and its failure when the folder exists is ignored.
    CString folder = "Z:" BRAVIK_ARTEFACT_DIR "\\";
    folder.Replace('/', '\\');
    ::CreateDirectoryA(folder, nullptr);
    return folder;
}

}  // namespace testsupport
