// The strip chart with a real window: rows of appended values, clipping,
// flat lines for degenerate ranges and divisors, the kept history and its
// replay after a resize.
#include "KORChartWnd.h"
#include "KorMessagePump.h"
#include "TestParent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const UINT IDC_CHART = 300;
const COLORREF RED = RGB(255, 0, 0);
const COLORREF BLACK = RGB(0, 0, 0);

class Chart : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(chart.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, IDC_CHART));
        // 235 rows less 10 above and 25 below leave a plot of 200 rows, so the range 0 to 100 set
        // next gives two rows per unit.
        SizeClient(300, 235);
        chart.SetRange(0, 0, 100);
    }
    // Sizes the window so that its client area has this size.
    void SizeClient(int width, int height)
    {
        // The difference between window and client size is the frame. Adding it to the wanted size
        // gives the window size to ask for.
        CRect window, client;
        chart.GetWindowRect(&window);
        chart.GetClientRect(&client);
        chart.SetWindowPos(nullptr, 0, 0, width + window.Width() - client.Width(),
                           height + window.Height() - client.Height(), SWP_NOMOVE | SWP_NOZORDER);
    }
    // Each call supplies one value per series. With the default 0 the second series, in its range
    // of -10 to 10, lies in the middle of the plot, the same row as 50 in the first.
    void Append(double first, double second = 0, BOOL bScale = FALSE)
    {
        const double values[] = {first, second};
        chart.AppendPoints(values, TRUE, TRUE, bScale);
    }
    // Serves messages until the kept values were drawn again (at most ten seconds).
    bool WaitForReplay()
    {
        // The unsigned difference of tick counts stays right even if the counter wraps while
        // waiting.
        const DWORD start = GetTickCount();
        while (!chart.IsRedrawAllowed() && GetTickCount() - start < 10000) {
            KorPumpMessages(nullptr, 100);
            Sleep(10);
        }
        return chart.IsRedrawAllowed() != FALSE;
    }
    // The newest column of the plot picture.
    COLORREF Newest(int y) const { return chart.GetPlotPixel(chart.GetPlotRect().right - 1, y); }

    CTestParent parent;
    CKORChartWnd chart;
};

TEST_F(Chart, TheLayoutLeavesRoomForTheLabelsAndTheSeriesTakeThePaletteColours)
{
    CRect client;
    chart.GetClientRect(&client);
    EXPECT_EQ(CRect(60, 10, client.right - 10, client.bottom - 25), chart.GetPlotRect());
    EXPECT_EQ(200, chart.GetPlotRect().Height());
    EXPECT_EQ(RED, chart.GetSeries(0).m_clrColor);
    EXPECT_EQ(RGB(255, 192, 192), chart.GetSeries(1).m_clrColor);
    // 200 plot rows divided by the range of 100.
    EXPECT_DOUBLE_EQ(2.0, chart.GetSeries(0).m_dFactor);
}

TEST_F(Chart, AValueIsDrawnAtItsRowInTheNewestColumn)
{
    // The second series (range -10 to 10) on the bottom row.
    Append(50, -10);
    Append(50, -10);
    // 50 times the factor 2.0 is 100 rows up from the bottom: 210 - 100 = row 110.
    const int row = chart.GetPlotRect().bottom - 100;
    EXPECT_EQ(row, chart.GetSeries(0).m_nPreviousY);
    EXPECT_EQ(RED, Newest(row));
    EXPECT_EQ(BLACK, Newest(row - 3));
    EXPECT_EQ(BLACK, Newest(row + 3));
}

TEST_F(Chart, AValueAboveTheRangeReachesThePlotTopAndNothingAboveIt)
{
    const CRect plot = chart.GetPlotRect();
    Append(50);
    Append(150);
    // Unclipped, 150 would lie 300 rows above the bottom, at row -90. The row kept is limited to
    // one above the plot, so the line still crosses the top row.
    EXPECT_EQ(plot.top - 1, chart.GetSeries(0).m_nPreviousY);
    EXPECT_EQ(RED, Newest(plot.top));
    for (int y = 0; y < plot.top; ++y)
        EXPECT_EQ(BLACK, Newest(y)) << y;
    // The fall from above the range to below it crosses the whole plot, so the rows between the
    // plot and the client bottom show whether the lower end is clipped too. The bottom row itself
    // still belongs to the drawing area.
    Append(-80);
    for (int y = plot.bottom + 1; y < plot.bottom + 25; ++y)
        EXPECT_EQ(BLACK, Newest(y)) << y;
    EXPECT_EQ(RED, Newest(plot.bottom));
}

TEST_F(Chart, EqualBoundsAndAZeroDivisorDrawAFlatLine)
{
    const CRect plot = chart.GetPlotRect();
    // A range of zero width has no scale to divide by; 7 and 3 must both land on the bottom row.
    chart.SetRange(0, 5, 5);
    Append(7);
    Append(3);
    EXPECT_EQ(plot.bottom, chart.GetSeries(0).m_nPreviousY);
    EXPECT_EQ(RED, Newest(plot.bottom));

    // Restores a usable range, so that the flat line below can come only from the divisor.
    chart.SetRange(0, 0, 100);
    chart.GetSeries(0).m_nDivisor = 0;
    Append(40, 0, TRUE);
    Append(60, 0, TRUE);
    EXPECT_EQ(0.0, chart.GetSeries(0).m_dValue);
    // The history holds the scaled value, so 60 with a divisor of 0 is kept as 0 and would be
    // replayed as such.
    EXPECT_EQ(0.0, chart.GetSeries(0).m_History.back());
    EXPECT_EQ(plot.bottom, chart.GetSeries(0).m_nPreviousY);
}

TEST_F(Chart, TheHistoryKeepsTheNewestValuesUpToItsCapacity)
{
    CRect client;
    chart.GetClientRect(&client);
    // Raised to the client width plus ten at every rebuild.
    EXPECT_EQ(1024u, chart.m_nHistoryCapacity);
    // The initial 1024 already exceeds the 310 needed for a client width of 300 and is left alone.
    // Only a smaller capacity shows the raising, which the following SetRange triggers through its
    // rebuild.
    chart.m_nHistoryCapacity = 20;
    chart.SetRange(0, 0, 100);
    const size_t capacity = static_cast<size_t>(client.Width()) + 10;
    ASSERT_EQ(capacity, chart.m_nHistoryCapacity);
    // 315 values go into room for 310, so the first five (0 to 4) drop out: the front is 5 and the
    // back is 314 % 100 = 14.
    for (size_t i = 0; i < capacity + 5; ++i)
        Append(static_cast<double>(i % 100), 1);
    const std::deque<double>& history = chart.GetSeries(0).m_History;
    ASSERT_EQ(capacity, history.size());
    EXPECT_EQ(5.0, history.front());
    EXPECT_EQ(static_cast<double>((capacity + 4) % 100), history.back());
    EXPECT_EQ(capacity, chart.GetSeries(1).m_History.size());
}

TEST_F(Chart, AResizeClearsThePlotAndReplaysTheKeptValuesAtTheNewScale)
{
    // Puts the second series on the same scale as the first, so 25 lies at half the height of 50.
    chart.SetRange(1, 0, 100);
    // Redrawing must be allowed before the resize; otherwise the FALSE expected after it could
    // stem from this range change.
    ASSERT_TRUE(WaitForReplay());
    for (int i = 0; i < 20; ++i)
        Append(50, 25);
    SizeClient(300, 435);
    const CRect plot = chart.GetPlotRect();
    ASSERT_EQ(400, plot.Height());
    // No posted messages have been served since the resize, so the plot is seen here cleared but
    // not yet replayed.
    EXPECT_FALSE(chart.IsRedrawAllowed());
    for (int y = plot.top; y <= plot.bottom; ++y)
        ASSERT_EQ(BLACK, Newest(y)) << y;

    ASSERT_TRUE(WaitForReplay());
    // 400 rows for a range of 100 make four rows per unit: 50 is 200 rows up, 25 is 100.
    const int row = plot.bottom - 200;
    EXPECT_EQ(row, chart.GetSeries(0).m_nPreviousY);
    EXPECT_EQ(plot.bottom - 100, chart.GetSeries(1).m_nPreviousY);
    // Twenty points: the line runs over the newest twenty columns and no further.
    for (int x = plot.right - 19; x < plot.right; ++x)
        EXPECT_EQ(RED, chart.GetPlotPixel(x, row)) << x;
    // Column right - 30 lies left of the twenty replayed points and must stay untouched.
    EXPECT_EQ(BLACK, chart.GetPlotPixel(plot.right - 30, row));
    EXPECT_EQ(RGB(255, 192, 192), Newest(plot.bottom - 100));
    // Replaying keeps nothing twice.
    EXPECT_EQ(20u, chart.GetSeries(0).m_History.size());
}

}  // namespace
