/*
 * Keeps two off-screen pictures of the client size, one for grid and labels and one for the
 * curves, and OnPaint combines them. AppendPoints scrolls the curve picture to the left and lets
 * DrawSegment add one segment per series at the right edge. A new size, range or text goes through
 * InvalidateCtrl, which redraws the grid, can clear the curves and starts a one-shot timer; when
 * it fires, Replay feeds the kept values through AppendPoints again. Both paths share the series'
 * previous row and value, so these must be reset before a replay. Until OnSize has delivered a
 * client size no picture exists, but values are still stored.
 */
#include "KORChartWnd.h"

#include "KORFontTool.h"
#include "KorMemDC.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

IMPLEMENT_DYNAMIC(CKORChartWnd, CWnd)

BEGIN_MESSAGE_MAP(CKORChartWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

const UINT_PTR kReplayTimer = 1612;
const UINT kReplayDelayMs = 200;
// The series' colours by index; later series are white.
const COLORREF kPalette[] = {
    RGB(255, 0, 0),   RGB(255, 192, 192), RGB(255, 255, 0), RGB(255, 160, 0), RGB(160, 96, 0),
    RGB(0, 255, 0),   RGB(0, 160, 0),     RGB(0, 0, 255),   RGB(0, 160, 255), RGB(0, 255, 255),
    RGB(0, 160, 160), RGB(192, 192, 255), RGB(255, 0, 255), RGB(160, 0, 160), RGB(255, 255, 255),
};

COLORREF PaletteColor(size_t nIndex)
{
    return nIndex < std::size(kPalette) ? kPalette[nIndex] : RGB(255, 255, 255);
}

CString FormatNumber(double dValue, int nPrecision)
{
    CString text;
    // The precision is passed as the argument for the asterisk: with precision 1, the value 10
    // becomes "10.0".
    text.Format("%.*lf", nPrecision, dValue);
    return text;
}

void TextAt(CDC& dc, int x, int y, UINT nAlign, const CString& text)
{
    // The alignment is state of the context and stays set between calls, so each text sets its
    // own.
    dc.SetTextAlign(nAlign);
    dc.TextOut(x, y, text);
}

}  // namespace

ChartSeries::ChartSeries(COLORREF clr)
{
    SetColor(clr);
}

void ChartSeries::SetColor(COLORREF clr)
{
    m_clrColor = clr;
    // The old pen and brush must go first: an MFC object that still holds a handle can't take a
    // new one. On the first call, from the constructor, there is nothing to delete.
    m_Pen.DeleteObject();
    m_Brush.DeleteObject();
    m_Pen.CreatePen(PS_SOLID, 0, clr);
    m_Brush.CreateSolidBrush(clr);
}

CKORChartWnd::CKORChartWnd(int nSeries)
{
    // The limit to 0 comes before the cast because a negative count would turn into a huge
    // unsigned one.
    for (size_t i = 0; i < static_cast<size_t>(std::max(nSeries, 0)); ++i)
        m_Series.push_back(std::make_unique<ChartSeries>(PaletteColor(i)));
    m_brBackground.CreateSolidBrush(m_clrBackground);
}

CKORChartWnd::~CKORChartWnd()
{
    ReleasePictures();
}

BOOL CKORChartWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Registered once; a failed registration is tried again at the next call.
    static CString s_strClass;
    if (s_strClass.IsEmpty()) {
        try {
            // The class gets no background brush, so Windows doesn't erase the window before
            // OnPaint covers it.
            s_strClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
        } catch (CException* e) {
            // MFC exceptions caught by pointer belong to the handler, which has to delete them.
            e->Delete();
            return FALSE;
        }
    }
    const BOOL bResult = CreateEx(WS_EX_STATICEDGE, s_strClass, nullptr, dwStyle, rect, pParentWnd, nID);
    if (bResult)
        InvalidateCtrl(TRUE);
    // AppendPoints asks for a repaint only once this is set; points appended earlier are just
    // stored and, if a picture exists, drawn into it.
    m_bCreated = bResult;
    return bResult;
}

void CKORChartWnd::SetRange(int nSeries, double dLower, double dUpper)
{
    if (nSeries < 0 || nSeries >= GetSeriesCount())
        return;
    ChartSeries& series = GetSeries(nSeries);
    series.m_dLower = dLower;
    series.m_dUpper = dUpper;
    series.m_dSpan = dUpper - dLower;
    // The factor is derived from plot height and span, so it is computed here and again in OnSize;
    // code that changes just the limits leaves it stale.
    series.m_dFactor = KorChartFactor(m_nPlotHeight, series.m_dSpan);
    InvalidateCtrl(TRUE);
}

void CKORChartWnd::SetAxisTexts(LPCSTR lpszYAxisTitle, LPCSTR lpszLowerLabel, LPCSTR lpszUpperLabel)
{
    m_strYAxisTitle = lpszYAxisTitle;
    m_strLowerLabel = lpszLowerLabel;
    m_strUpperLabel = lpszUpperLabel;
    InvalidateCtrl(TRUE);
}

void CKORChartWnd::SetSeriesColor(int nSeries, COLORREF clr)
{
    // Only segments drawn from now on use the new colour. The ones already in the plot picture
    // keep the old one until a clearing rebuild replays them.
    if (nSeries >= 0 && nSeries < GetSeriesCount())
        GetSeries(nSeries).SetColor(clr);
}

COLORREF CKORChartWnd::GetPlotPixel(int x, int y) const
{
    return m_dcPlot.GetSafeHdc() != nullptr ? m_dcPlot.GetPixel(x, y) : CLR_INVALID;
}

void CKORChartWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    const CSize size(cx, cy);
    // A size of 0 by 0, as when minimized, keeps the pictures and the last size, so restoring to
    // the same size needs no rebuild.
    if ((cx == 0 && cy == 0) || size == m_sizeLast)
        return;
    m_sizeLast = size;
    GetClientRect(&m_rectClient);
    m_nClientWidth = m_rectClient.Width();
    m_nClientHeight = m_rectClient.Height();
    // The margins hold the labels. A client area of 400 by 200 gives a plot from 60,10 to 390,175,
    // which is 330 wide and 165 high; the height 200 - 35 below has to match this rectangle.
    m_rectPlot.SetRect(m_rectClient.left + 60, 10, m_rectClient.right - 10, m_rectClient.bottom - 25);
    m_nPlotHeight = m_rectClient.bottom - 35;
    m_nPlotWidth = m_rectPlot.Width();
    for (auto& pSeries : m_Series)
        pSeries->m_dFactor = KorChartFactor(m_nPlotHeight, pSeries->m_dSpan);
    // The bitmaps still have the old client size, and PreparePicture leaves an existing picture
    // alone, so they must be freed before the rebuild.
    ReleasePictures();
    InvalidateCtrl(TRUE);
}

void CKORChartWnd::PreparePicture(CDC& dc, CBitmap& bitmap, HGDIOBJ& hOld)
{
    if (dc.GetSafeHdc() != nullptr)
        return;
    CClientDC screen(this);
    dc.CreateCompatibleDC(&screen);
    // The bitmap is made compatible with the screen, not with the new memory context: that one
    // holds a monochrome bitmap at first and would yield a picture without colours.
    bitmap.CreateCompatibleBitmap(&screen, m_nClientWidth, m_nClientHeight);
    hOld = dc.SelectObject(bitmap.m_hObject);
}

void CKORChartWnd::ReleasePictures()
{
    if (m_dcGrid.GetSafeHdc() != nullptr) {
        // The original bitmap goes back in first, since a bitmap can't be deleted properly while
        // it is selected into a context.
        m_dcGrid.SelectObject(m_hOldGrid);
        m_dcGrid.DeleteDC();
        m_bmGrid.DeleteObject();
    }
    if (m_dcPlot.GetSafeHdc() != nullptr) {
        m_dcPlot.SelectObject(m_hOldPlot);
        m_dcPlot.DeleteDC();
        m_bmPlot.DeleteObject();
    }
}

void CKORChartWnd::InvalidateCtrl(BOOL bClear)
{
    // Without a window or a client size there is nothing to draw on. The setters have already
    // stored their values, and the first OnSize with a real size comes back here.
    if (m_hWnd == nullptr || m_rectClient.IsRectEmpty())
        return;
    PreparePicture(m_dcGrid, m_bmGrid, m_hOldGrid);
    // The grid goes before the labels because DrawGrid fills the whole picture with the
    // background.
    DrawGrid();
    DrawLabels();

    PreparePicture(m_dcPlot, m_bmPlot, m_hOldPlot);
    if (bClear) {
        m_dcPlot.FillRect(m_rectClient, &m_brBackground);
        // The distribution of the shifts starts over together with the empty plot, so that the
        // replay begins from its initial state.
        m_ShiftDistribution.Restart();
    }
    // The history must hold at least enough points to fill the width again. At 400 pixels and a
    // shift of 2 that is 200 + 10 = 210, so the default capacity of 1024 stays; the capacity is
    // never lowered here.
    const size_t nPerWidth = static_cast<size_t>(m_nClientWidth / std::max(m_nShiftPixels, 1)) + 10;
    m_nHistoryCapacity = std::max(m_nHistoryCapacity, nPerWidth);

    m_bRedrawAllowed = false;
    // Restarting the timer merges a burst of changes into one replay, 200 ms after the last of
    // them. Until then AppendPoints doesn't ask for repaints.
    KillTimer(kReplayTimer);
    SetTimer(kReplayTimer, kReplayDelayMs);
    Invalidate();
}

void CKORChartWnd::DrawGrid()
{
    m_dcGrid.FillRect(m_rectClient, &m_brBackground);
    CPen pen(PS_SOLID, 0, m_clrGrid);
    HGDIOBJ hOldPen = m_dcGrid.SelectObject(pen.m_hObject);
    const CRect& plot = m_rectPlot;
    m_dcGrid.MoveTo(plot.left, plot.top);
    m_dcGrid.LineTo(plot.right + 1, plot.top);
    m_dcGrid.LineTo(plot.right + 1, plot.bottom + 1);
    m_dcGrid.LineTo(plot.left, plot.bottom + 1);
    m_dcGrid.LineTo(plot.left, plot.top);
    m_dcGrid.SelectObject(hOldPen);
    for (int i = 1; i <= m_nGridLines; ++i) {
        // The lines divide the height into equal parts. With 5 lines, top 10 and height 165, the
        // first is at 10 + 165 / 6 = 37 and the second at 10 + 330 / 6 = 65. Multiplying before
        // dividing keeps rounding errors from adding up.
        const int y = plot.top + plot.Height() * i / (m_nGridLines + 1);
        for (int x = plot.left; x < plot.right; x += 4)
            m_dcGrid.SetPixel(x, y, m_clrGrid);
    }
}

void CKORChartWnd::DrawLabels()
{
    std::unique_ptr<CFont> pFont;
    std::unique_ptr<CFont> pRotated;
    const CKORFontTool tool = CKORFontTool::ForApplication();
    // If either font fails, the grid stays without labels and the chart works on.
    if (FAILED(tool.CreatePointFont10(&pFont, 300)) || FAILED(tool.CreatePointFont10(&pRotated, 300, 900)))
        return;
    const CRect& plot = m_rectPlot;
    const double dUpper = m_Series.empty() ? 0.0 : m_Series[0]->m_dUpper;
    const double dLower = m_Series.empty() ? 0.0 : m_Series[0]->m_dLower;
    HGDIOBJ hOldFont = m_dcGrid.SelectObject(pFont->m_hObject);
    m_dcGrid.SetTextColor(m_clrGrid);
    m_dcGrid.SetBkMode(TRANSPARENT);
    TextAt(m_dcGrid, plot.left - 4, plot.top - 7, TA_RIGHT | TA_TOP,
           m_strUpperLabel.IsEmpty() ? FormatNumber(dUpper, m_nPrecision) : m_strUpperLabel);
    TextAt(m_dcGrid, plot.left - 2, (plot.top + plot.bottom) / 2 - 7, TA_RIGHT | TA_TOP,
           FormatNumber(dUpper / 2, m_nPrecision));
    TextAt(m_dcGrid, plot.left - 4, plot.bottom, TA_RIGHT | TA_BASELINE,
           m_strLowerLabel.IsEmpty() ? FormatNumber(dLower, m_nPrecision) : m_strLowerLabel);
    TextAt(m_dcGrid, (plot.left + plot.right) / 2, plot.bottom + 4, TA_CENTER | TA_TOP, m_strXAxisTitle);
    m_dcGrid.SelectObject(pRotated->m_hObject);
    const int w = m_dcGrid.GetTextExtent(m_strYAxisTitle).cx / 2;
    TextAt(m_dcGrid, (plot.left + m_rectClient.left + 4) / 2 - w, (plot.bottom + plot.top) / 2 - w,
           TA_CENTER | TA_BASELINE, m_strYAxisTitle);
    // The fonts are deleted when the function ends, so neither may still be selected into the
    // grid's context then.
    m_dcGrid.SelectObject(hOldFont);
}

int CKORChartWnd::NextShift()
{
    // With a number of points per width set, the shift can differ from point to point; otherwise
    // it is the fixed one.
    return m_nPointsPerWidth > 0 ? m_ShiftDistribution.Next(m_nPointsPerWidth, m_nPlotWidth) : m_nShiftPixels;
}

int CKORChartWnd::RowOf(const ChartSeries& series, double dValue) const
{
    return KorChartRow(dValue, series.m_dLower, series.m_dFactor, m_rectPlot.top, m_rectPlot.bottom);
}

void CKORChartWnd::AppendPoints(const double* pValues, BOOL bRedraw, BOOL bKeep, BOOL bScale)
{
    if (pValues == nullptr)
        return;
    for (size_t i = 0; i < m_Series.size(); ++i) {
        ChartSeries& series = *m_Series[i];
        // The scaled value is what gets stored and kept, so a replay must not scale again.
        series.m_dValue = bScale ? KorChartScaledValue(pValues[i], series.m_nDivisor) : pValues[i];
        if (bKeep) {
            series.m_History.push_back(series.m_dValue);
            // A loop, because the owner may have lowered the capacity since the last point; the
            // oldest values go first.
            while (series.m_History.size() > m_nHistoryCapacity)
                series.m_History.pop_front();
        }
    }
    const int nShift = NextShift();
    // A shift of 0 leaves the picture in place, and the new segment becomes a vertical stroke in
    // the current column.
    if (m_dcPlot.GetSafeHdc() != nullptr && nShift > 0) {
        const CRect& plot = m_rectPlot;
        m_dcPlot.BitBlt(plot.left, plot.top, plot.Width() + 1, plot.Height() + 1, &m_dcPlot, plot.left + nShift,
                        plot.top, SRCCOPY);
        // Clears just the columns that the copy filled from beyond the plot. With right edge 390
        // and shift 5 these are columns 386 to 390.
        m_dcPlot.FillRect(CRect(plot.right - nShift + 1, plot.top, plot.right + 1, plot.bottom + 1), &m_brBackground);
    }
    for (auto& pSeries : m_Series)
        DrawSegment(*pSeries, nShift);
    if (bRedraw && m_bCreated && m_bRedrawAllowed)
        Invalidate();
}

void CKORChartWnd::DrawSegment(ChartSeries& series, int nShift)
{
    const int nRow = RowOf(series, series.m_dValue);
    // The start is where the previous segment's end has scrolled to: with right edge 390 and shift
    // 5, the last end at column 389 is now at 384. After a replay reset the row is computed anew
    // from the previous value, since a stored row would belong to the old scale.
    const CPoint start(m_rectPlot.right - nShift - 1,
                       series.m_nPreviousY > 0 ? series.m_nPreviousY : RowOf(series, series.m_dPreviousValue));
    // Stored before the check for a picture, so the next segment starts from the right value even
    // when this one isn't drawn.
    series.m_nPreviousY = nRow;
    series.m_dPreviousValue = series.m_dValue;
    if (m_dcPlot.GetSafeHdc() == nullptr)
        return;
    // A line leaves out its last pixel: the end moves one pixel further along the longer direction.
    CPoint end(m_rectPlot.right - 1, nRow);
    const int dx = end.x - start.x;
    const int dy = end.y - start.y;
    if (std::abs(dx) >= std::abs(dy))
        end.x += dx >= 0 ? 1 : -1;
    else
        end.y += dy > 0 ? 1 : -1;

    HGDIOBJ hOldPen = m_dcPlot.SelectObject(series.m_Pen.m_hObject);
    HGDIOBJ hOldBrush = m_dcPlot.SelectObject(series.m_Brush.m_hObject);
    const int nBottom = m_rectPlot.bottom;
    if (m_bAreaMode) {
        // The area is closed down to the plot's bottom; the pen draws its outline and the brush
        // fills it.
        const POINT corners[] = {start, end, {end.x, nBottom}, {start.x, nBottom}};
        m_dcPlot.Polygon(corners, 4);
    } else {
        m_dcPlot.MoveTo(start);
        m_dcPlot.LineTo(end);
        if (m_bBarMode)
            m_dcPlot.LineTo(end.x, nBottom);
    }
    m_dcPlot.SelectObject(hOldBrush);
    m_dcPlot.SelectObject(hOldPen);

    // Scrolling moves only the plot's own rows, so whatever a segment leaves above or below them
    // would stay there. These fills wipe the margins around the new segment.
    if (std::min(start.y, end.y) < m_rectPlot.top)
        m_dcPlot.FillRect(CRect(start.x, m_rectClient.top, end.x + 5, m_rectPlot.top), &m_brBackground);
    if (std::max(start.y, end.y) > nBottom)
        m_dcPlot.FillRect(CRect(start.x, nBottom + 1, end.x + 5, m_rectClient.bottom), &m_brBackground);
}

void CKORChartWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kReplayTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    Replay();
}

void CKORChartWnd::Replay()
{
    // Windows timers repeat until they are killed; one replay per rebuild is wanted.
    KillTimer(kReplayTimer);
    m_bRedrawAllowed = true;
    for (auto& pSeries : m_Series) {
        // The first replayed segment starts at the row of the value 0, as for a new series.
        pSeries->m_dPreviousValue = 0.0;
        pSeries->m_nPreviousY = -1;
    }
    if (m_Series.empty())
        return;
    std::vector<double> values(m_Series.size());
    const size_t nCount = m_Series[0]->m_History.size();
    for (size_t i = 0; i < nCount; ++i) {
        for (size_t s = 0; s < m_Series.size(); ++s) {
            const std::deque<double>& history = m_Series[s]->m_History;
            // Series 0 sets the number of points; a series with a shorter history is filled up
            // with 0 at its end.
            values[s] = i < history.size() ? history[i] : 0.0;
        }
        // Not kept, as the values are in the history already and would double it while it is being
        // read, and not scaled, as they were scaled when first appended.
        AppendPoints(values.data(), FALSE, FALSE, FALSE);
    }
    // The rebuilt picture is shown once, not point by point.
    Invalidate();
}

void CKORChartWnd::OnPaint()
{
    // OR mixes the colours where curve and grid meet: red 255,0,0 over the default cyan grid
    // 0,255,255 shows as white.
    CPaintDC dc(this);
    CMemDC memory(&dc);
    if (m_dcGrid.GetSafeHdc() != nullptr)
        memory.BitBlt(0, 0, m_nClientWidth, m_nClientHeight, &m_dcGrid, 0, 0, SRCCOPY);
    // The plot's background is black, so OR leaves the grid visible.
    if (m_dcPlot.GetSafeHdc() != nullptr)
        memory.BitBlt(0, 0, m_nClientWidth, m_nClientHeight, &m_dcPlot, 0, 0, SRCPAINT);
}
