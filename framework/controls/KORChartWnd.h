// A scrolling strip chart: each appended point is drawn at the right edge
// of the plot while the older ones scroll to the left, over a grid with axis
// labels. Appended values can be kept; after every change of size, range or
// texts the plot is cleared and, 200 ms later, the kept values are drawn
// again at the new scale.
#pragma once

#include "KorChartGeometry.h"

#include <afxwin.h>

#include <deque>
#include <memory>
#include <vector>

struct ChartSeries
{
    explicit ChartSeries(COLORREF clr);
    void SetColor(COLORREF clr);

    COLORREF m_clrColor;
    CPen m_Pen;
    CBrush m_Brush;
    double m_dValue = 0.0;
    double m_dPreviousValue = 0.0;
    // 0 or less: taken from the previous value.
    int m_nPreviousY = -1;
    double m_dLower = -10.0;
    double m_dUpper = 10.0;
    double m_dSpan = 20.0;
    double m_dFactor = 0.0;
    int m_nDivisor = 1;
    std::deque<double> m_History;
};

class CKORChartWnd : public CWnd
{
    DECLARE_DYNAMIC(CKORChartWnd)
public:
    explicit CKORChartWnd(int nSeries = 2);
    ~CKORChartWnd() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetRange(int nSeries, double dLower, double dUpper);
    // Empty labels show the numbers of series 0's range.
    void SetAxisTexts(LPCSTR lpszYAxisTitle, LPCSTR lpszLowerLabel, LPCSTR lpszUpperLabel);
    void SetSeriesColor(int nSeries, COLORREF clr);
    // Draws the grid anew (and with bClear an empty plot) and replays the kept values 200 ms later.
    void InvalidateCtrl(BOOL bClear);
    // One value per series; bScale divides each by its series' divisor.
    void AppendPoints(const double* pValues, BOOL bRedraw = TRUE, BOOL bKeep = TRUE, BOOL bScale = FALSE);

    // Pixels the plot scrolls per point while m_nPointsPerWidth is not set (at least 1).
    void SetShiftPixels(int nPixels) { m_nShiftPixels = nPixels > 1 ? nPixels : 1; }

    int GetSeriesCount() const { return static_cast<int>(m_Series.size()); }
    ChartSeries& GetSeries(int nSeries) { return *m_Series[static_cast<size_t>(nSeries)]; }
    const CRect& GetPlotRect() const { return m_rectPlot; }
    bool IsRedrawAllowed() const { return m_bRedrawAllowed; }
    // A pixel of the plot picture (before it is combined with the grid); CLR_INVALID before the first rebuild.
    COLORREF GetPlotPixel(int x, int y) const;

    // Settable after construction.
    BOOL m_bBarMode = FALSE;
    BOOL m_bAreaMode = FALSE;
    int m_nGridLines = 5;
    int m_nPointsPerWidth = -1;
    size_t m_nHistoryCapacity = 1024;
    int m_nPrecision = 1;
    CString m_strXAxisTitle = "Samples";
    COLORREF m_clrBackground = RGB(0, 0, 0);
    COLORREF m_clrGrid = RGB(0, 255, 255);
    // The owner makes it anew when it changes the background colour.
    CBrush m_brBackground;

protected:
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    // Makes the picture's context and bitmap of the client size when it has none.
    void PreparePicture(CDC& dc, CBitmap& bitmap, HGDIOBJ& hOld);
    void DrawGrid();
    void DrawLabels();
    // Frees both pictures (they are made again at the next rebuild).
    void ReleasePictures();
    int NextShift();
    int RowOf(const ChartSeries& series, double dValue) const;
    void DrawSegment(ChartSeries& series, int nShift);
    void Replay();

    BOOL m_bCreated = FALSE;
    int m_nShiftPixels = 1;
    CString m_strYAxisTitle = "Y units";
    CString m_strLowerLabel;
    CString m_strUpperLabel;
    std::vector<std::unique_ptr<ChartSeries>> m_Series;
    int m_nClientHeight = 0;
    int m_nClientWidth = 0;
    int m_nPlotHeight = 0;
    int m_nPlotWidth = 0;
    CRect m_rectClient;
    CRect m_rectPlot;
    CDC m_dcGrid;
    CBitmap m_bmGrid;
    HGDIOBJ m_hOldGrid = nullptr;
    CDC m_dcPlot;
    CBitmap m_bmPlot;
    HGDIOBJ m_hOldPlot = nullptr;
    bool m_bRedrawAllowed = true;
    CSize m_sizeLast;
    KorChartShiftDistribution m_ShiftDistribution;
};
