// The component pack's splitter: a static grid of panes (views or other
// windows) separated by bars that the user drags. Panes are children with
// the ids AFX_IDW_PANE_FIRST + row * 16 + column. With WS_HSCROLL or
// WS_VSCROLL it has one shared scroll bar per column (AFX_IDW_HSCROLL_FIRST +
// column) or per row (AFX_IDW_VSCROLL_FIRST + row), and with both a size box.
#pragma once

#include <afxframe.h>

#include <vector>

class CBCGSplitterWnd : public CWnd
{
    DECLARE_DYNAMIC(CBCGSplitterWnd)
public:
    // The parts that OnDrawSplitter draws.
    enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };

    // Sizes of one row or column.
    struct CRowColInfo
    {
        int nMinSize;
        int nIdealSize;
        int nCurSize;
    };

    CBCGSplitterWnd();

    // A grid of nRows x nCols panes; the panes are created afterwards
    // (CreateView). The scroll styles of dwStyle give the shared scroll bars.
    virtual BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                              UINT nID = AFX_IDW_PANE_FIRST);
    // A view of the class in pane (row, col), sized sizeInit; FALSE when it cannot be made.
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);
    // Makes the shared scroll bars and the size box that the scroll styles
    // ask for (missing ones through CreateScrollBarCtrl) and shows or hides them.
    void SetScrollStyle(DWORD dwStyle);
    // One shared scroll bar or the size box as a child with the id; FALSE when it cannot be made.
    virtual BOOL CreateScrollBarCtrl(DWORD dwStyle, UINT nID);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    void SetColumnInfo(int col, int cxIdeal, int cxMin);

    CWnd* GetPane(int row, int col) const;
    BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const;
    int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
    // The frame's active view when it is one of the panes.
    CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr) const;
    void SetActivePane(int row, int col, CWnd* pWnd = nullptr);

    // Places the panes in the client area and repaints the bars.
    virtual void RecalcLayout();
    virtual void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect);

protected:
    // The rectangle of the column's bar right of col (or the row's below row).
    CRect GetColumnBarRect(int col) const;
    CRect GetRowBarRect(int row) const;
    // The client area without the border and the shared scroll bars.
    CRect GetInsideRect() const;
    // Adds the size box and the shared scroll bars of the columns and rows to
    // the batch: a bar of 1 pixel or less gets dwThinStyle, any other loses
    // it; the first column's (row's) bar leaves room for the splitter box
    // while the grid can still grow.
    void DeferScrollBars(HDWP& hdwp, DWORD dwThinStyle);
    // Adds the window to the batch at the rectangle when it stands elsewhere.
    void DeferClientPos(HDWP& hdwp, CWnd* pWnd, const CRect& rect) const;
    // The bar (column index, else -1) and the row bar under the point.
    void HitTest(CPoint pt, int& nColBar, int& nRowBar) const;
    void DrawAllSplitBars(CDC* pDC);

    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);

    int m_nRows = 0;
    int m_nCols = 0;
    int m_nMaxRows = 0;
    int m_nMaxCols = 0;
    BOOL m_bHasHScroll = FALSE;
    BOOL m_bHasVScroll = FALSE;
    // Bar size, the part of it shared with the border, gap between panes and border.
    int m_cxSplitter = 7;
    int m_cySplitter = 7;
    int m_cxBorderShare = 1;
    int m_cyBorderShare = 1;
    int m_cxSplitterGap = 7;
    int m_cySplitterGap = 7;
    int m_cxBorder = 2;
    int m_cyBorder = 2;
    std::vector<CRowColInfo> m_pColInfo;
    std::vector<CRowColInfo> m_pRowInfo;
    // The bar being dragged (-1 none).
    int m_nTrackCol = -1;
    int m_nTrackRow = -1;

    DECLARE_MESSAGE_MAP()
};
