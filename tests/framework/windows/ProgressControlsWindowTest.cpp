// The controls of the progress dialogs as the screen shows them: the strip
// chart, the dialog header and the log list.
#include "KORChartWnd.h"
#include "KORDialogHeader.h"
#include "KORLogListCtrl.h"
#include "ScreenPicture.h"
#include "WindowTestApp.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const UINT IDC_TEST_CHART = 820;
const UINT IDC_TEST_LOG = 821;
const UINT IDC_TEST_HEADER_TEXT = 822;

bool Near(COLORREF a, COLORREF b, int tolerance = 3)
{
    return abs(GetRValue(a) - GetRValue(b)) <= tolerance && abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// A dark pixel of text on a light background.
bool IsInk(COLORREF colour)
{
    return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 3 * 128;
}

int CountInk(const testsupport::Canvas& shot, const CRect& area)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += IsInk(shot.Pixel(x, y)) ? 1 : 0;
    return count;
}

int CountNear(const testsupport::Canvas& shot, const CRect& area, COLORREF colour, int tolerance)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += Near(shot.Pixel(x, y), colour, tolerance) ? 1 : 0;
    return count;
}

// A plain top-level window that holds the control under test.
class CHost : public CWnd
{
public:
    CHost(int x, int y, int width, int height)
    {
        CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), "Host",
                 WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr, nullptr);
    }
    ~CHost() override { DestroyWindow(); }
};

TEST(ChartWindow, TheGridFrameTheRedSeriesAtItsRowAndTheBlackBackgroundShow)
{
    CHost host(40, 40, 420, 300);
    CKORChartWnd chart;
    ASSERT_TRUE(chart.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 410, 290), &host, IDC_TEST_CHART));
    chart.SetRange(0, 0, 100);
    chart.SetRange(1, 0, 100);
    const DWORD start = GetTickCount();
    while (!chart.IsRedrawAllowed() && GetTickCount() - start < 10000)
        PumpMessagesFor(50);
    ASSERT_TRUE(chart.IsRedrawAllowed());
    for (int i = 0; i < 60; ++i) {
        const double values[] = {50, 10};
        chart.AppendPoints(values);
    }
    PumpMessagesFor(500);
    std::unique_ptr<testsupport::Canvas> shot = CaptureClient(chart.m_hWnd, "chart");

    const CRect plot = chart.GetPlotRect();
    const COLORREF grid = RGB(0, 255, 255);
    // The frame: left, top, right and bottom edges in the grid colour.
    EXPECT_EQ(grid, shot->Pixel(plot.left, plot.top + 7)) << std::hex << shot->Pixel(plot.left, plot.top + 7);
    EXPECT_EQ(grid, shot->Pixel(plot.left + 7, plot.top));
    EXPECT_EQ(grid, shot->Pixel(plot.right + 1, plot.top + 7));
    EXPECT_EQ(grid, shot->Pixel(plot.left + 7, plot.bottom + 1));
    // The first series in red at the row of 50, the second in its pink at 10.
    const int row = chart.GetSeries(0).m_nPreviousY;
    ASSERT_NEAR(plot.bottom - plot.Height() / 2, row, 1);
    for (int x : {plot.right - 1, plot.right - 30})
        EXPECT_EQ(RGB(255, 0, 0), shot->Pixel(x, row)) << x << " " << std::hex << shot->Pixel(x, row);
    const int low = chart.GetSeries(1).m_nPreviousY;
    ASSERT_NEAR(plot.bottom - plot.Height() / 10, low, 1);
    EXPECT_EQ(RGB(255, 192, 192), shot->Pixel(plot.right - 10, low)) << std::hex << shot->Pixel(plot.right - 10, low);
    // Older than the sixty points: the black background.
    EXPECT_EQ(RGB(0, 0, 0), shot->Pixel(plot.right - 100, row + 3));
    EXPECT_EQ(RGB(0, 0, 0), shot->Pixel(plot.left + 3, plot.top + 3));
}

TEST(DialogHeaderWindow, TheWhiteBandShowsABoldTitleCutWithAnEllipsis)
{
    CHost dialog(40, 40, 360, 160);
    CStatic text;
    text.Create("Below the band", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &dialog, IDC_TEST_HEADER_TEXT);
    CKORDialogHeader header;
    header.m_strTitle = "Recording the station list to the folder of the recordings for later";
    header.m_strDescription = "The recordings are split into one file per title.";
    header.CreateInDialog(&dialog);
    header.ShiftDialogControls(&dialog);
    // The same title in the normal weight, for comparison.
    CHost plainDialog(40, 240, 360, 160);
    CKORDialogHeader plain;
    plain.m_bOwnFonts = TRUE;
    plain.m_TitleFont.CreateFont(15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 6, "Tahoma");
    plain.m_DescriptionFont.CreateFont(13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                       CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 6, "Tahoma");
    plain.m_strTitle = header.m_strTitle;
    plain.CreateInDialog(&plainDialog);
    PumpMessagesFor(800);
    std::unique_ptr<testsupport::Canvas> shot = CaptureClient(header.m_hWnd, "dialog-header");
    std::unique_ptr<testsupport::Canvas> plainShot = CaptureClient(plain.m_hWnd, "dialog-header-plain");

    CRect client;
    header.GetClientRect(&client);
    ASSERT_EQ(60, client.Height());
    // The band in the window colour, its bottom edge in the shadow colour.
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(window, shot->Pixel(5, 5));
    EXPECT_EQ(window, shot->Pixel(client.right - 5, 45));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), shot->Pixel(client.Width() / 2, client.bottom - 1));

    const CRect title = header.m_Layout.TitleRect(client, true);
    // Bold: more ink than the same title in the normal weight.
    EXPECT_GT(CountInk(*shot, title), CountInk(*plainShot, title) * 11 / 10);
    // Cut at the right edge: the ink reaches the edge and ends in dots on the baseline.
    int right = title.left;
    for (int x = title.left; x < title.right; ++x) {
        for (int y = title.top; y < title.bottom; ++y)
            right = IsInk(shot->Pixel(x, y)) ? x : right;
    }
    EXPECT_GT(right, title.right - 15);
    int highest = title.bottom;
    int lowest = title.top;
    for (int x = right - 8; x <= right; ++x) {
        for (int y = title.top; y < title.bottom; ++y) {
            if (IsInk(shot->Pixel(x, y))) {
                highest = std::min(highest, y);
                lowest = std::max(lowest, y);
            }
        }
    }
    EXPECT_LE(lowest - highest, 3) << "ink from row " << highest << " to " << lowest;
    // The description below the title.
    EXPECT_GT(CountInk(*shot, header.m_Layout.DescriptionRect(client, true)), 20);
}

TEST(LogListWindow, EachLineShowsItsStatusIconWithoutTheKeyColour)
{
    CHost host(40, 40, 460, 200);
    CKORLogListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 450, 190), &host, IDC_TEST_LOG));
    list.Init();
    const char* lines[] = {"Started", "Track 1 written", "Track 2 is short", "Track 3 failed"};
    for (int i = 0; i < 4; ++i)
        list.AddLine(FILETIME{}, lines[i], i);
    PumpMessagesFor(800);
    std::unique_ptr<testsupport::Canvas> shot = CaptureClient(list.m_hWnd, "log-list");

    // Information (the bulb's glass), success (the tick), warning (the triangle's dark red edge) and error
    // (the disc's red), each a colour of its own picture only, and how many of its pixels have it at least.
    const COLORREF icons[] = {RGB(222, 230, 240), RGB(78, 154, 6), RGB(145, 6, 6), RGB(218, 16, 16)};
    const int least[] = {12, 30, 12, 40};
    for (int row = 0; row < 4; ++row) {
        CRect icon;
        ASSERT_TRUE(list.GetItemRect(row, &icon, LVIR_ICON));
        EXPECT_GT(CountNear(*shot, icon, icons[row], 8), least[row]) << row;
        for (int other = 0; other < 4; ++other) {
            if (other != row) {
                EXPECT_EQ(0, CountNear(*shot, icon, icons[other], 8)) << row << " shows " << other;
            }
        }
        EXPECT_EQ(0, CountNear(*shot, icon, RGB(255, 0, 255), 8)) << row;
        CRect text;
        ASSERT_TRUE(list.GetSubItemRect(row, 2, LVIR_BOUNDS, text));
        EXPECT_GT(CountInk(*shot, text), 10) << row;
    }
}

}  // namespace
