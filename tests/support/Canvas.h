// A 32-bit memory picture with a device context for drawing tests: code
// under test draws into it, the test reads its pixels; also pictures of
// what a window shows, saved as PNG files.
#pragma once

#include <afx.h>

#include <vector>

namespace testsupport {

class Canvas
{
public:
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255));
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return m_hDC; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    COLORREF Pixel(int x, int y) const;
    // Takes the whole picture from 0x00RRGGBB values, row by row from the top;
    // false when their number is not the canvas's.
    bool SetPixels(const std::vector<DWORD>& pixels);
    // How many pixels of the rectangle have exactly this colour.
    int Count(COLORREF colour, int left, int top, int right, int bottom) const;
    // Writes the picture as a PNG file; false when that fails.
    bool SavePng(LPCSTR path) const;

private:
    int m_width;
    int m_height;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
    DWORD* m_bits = nullptr;
};

// The folder for test artefacts in the build tree, as a Windows path with a
// trailing backslash; made when missing.
CString ArtefactFolder();

}  // namespace testsupport
