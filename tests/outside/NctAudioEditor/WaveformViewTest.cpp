/*
 * Paints an edit session into a bitmap in memory and checks single pixels against the colours
 * expected there. The session is built with a silent and a loud half, so a column's place tells
 * what it should show. Selection and zoom are set on the session before the picture is taken,
 * since painting happens once, in the constructor. The mapping from columns to frames is checked
 * without painting.
 */
#include "WaveformView.h"

#include <gtest/gtest.h>

namespace {

// A 100 x 40 picture of the session, read back pixel by pixel.
class Picture
{
public:
    Picture(const CEditSession& session, const WaveformColors& colors)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kWidth;
        // A negative height makes the bitmap top-down, so row 0 in memory is the top row that At
        // counts from.
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        PaintWaveform(m_dc, {0, 0, kWidth, kHeight}, session, colors);
        // GDI may still hold drawing calls back in a batch. The pixels are read straight from
        // memory, so the batch has to be finished first.
        GdiFlush();
    }
    ~Picture()
    {
        // A bitmap must not be deleted while it is selected into a device context, so the old one
        // goes back first. Deleting the bitmap also frees the memory behind m_bits.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }

    COLORREF At(int x, int y) const
    {
        const DWORD bgr = m_bits[y * kWidth + x];
        // A 32-bit DIB pixel keeps red in bits 16 to 23, while a COLORREF keeps it in the lowest
        // byte.
        return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
    }

    static constexpr int kWidth = 100;
    static constexpr int kHeight = 40;

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    DWORD* m_bits = nullptr;
};

// 1000 mono frames: silence, then a loud square wave.
CEditSession HalfLoud()
{
    PcmClip clip;
    clip.channels = 1;
    clip.samples.assign(1000, 0);
    for (size_t i = 500; i < 1000; ++i)
        clip.samples[i] = static_cast<int16_t>(i % 2 ? 30000 : -30000);
    CEditSession session;
    session.Load(std::move(clip));
    return session;
}

TEST(WaveformView, SelectionLoudAndSilentColumnsInTheirColours)
{
    CEditSession session = HalfLoud();
    // With 10 frames to a column the selection covers columns 50 to 74. A peak of 30000 reaches
    // about 18 of the 20 rows from the middle, so row 8 lies inside the wave and row 0 outside.
    session.Select({500, 750});
    WaveformColors colors;
    colors.background = RGB(255, 255, 255);
    colors.waveform = RGB(0, 0, 0);
    colors.selectedBackground = RGB(0x80, 0x80, 0x80);
    colors.selectedWaveform = RGB(0, 0, 255);
    const Picture picture(session, colors);

    EXPECT_EQ(picture.At(20, 5), colors.background) << "silence, away from the middle";
    EXPECT_EQ(picture.At(60, 0), colors.selectedBackground) << "selected, outside the wave";
    EXPECT_EQ(picture.At(60, 8), colors.selectedWaveform) << "selected, inside the wave";
    EXPECT_EQ(picture.At(90, 8), colors.waveform) << "loud, not selected";
    EXPECT_EQ(picture.At(90, 0), colors.background) << "above the loud wave's peak";
}

TEST(WaveformView, AZoomedViewDrawsOnlyItsSpan)
{
    CEditSession session = HalfLoud();
    session.Select({0, 500});
    session.ZoomIn();
    // Zooming took the selection as the view, frames 0 to 500. Emptying the selection brings back
    // the plain background colour. Without the zoom, columns from 50 on would show the loud half.
    session.Select({0, 0});
    const WaveformColors colors;
    const Picture picture(session, colors);
    for (int x = 0; x < Picture::kWidth; x += 9)
        EXPECT_EQ(picture.At(x, 8), colors.background) << "column " << x << " shows silence";
}

TEST(WaveformView, ColumnsMapToFramesOfTheView)
{
    CEditSession session = HalfLoud();
    EXPECT_EQ(FrameAtColumn(session, 50, 100), 500u);
    // Columns left or right of the view are held at its ends.
    EXPECT_EQ(FrameAtColumn(session, -5, 100), 0u);
    EXPECT_EQ(FrameAtColumn(session, 200, 100), 1000u);
    session.Select({200, 400});
    session.ZoomIn();
    // The view now spans frames 200 to 400, so the middle column gives 200 + 50 * 200 / 100 = 300.
    EXPECT_EQ(FrameAtColumn(session, 50, 100), 300u);
}

}  // namespace
