/*
 * Divides a window into a grid of panes separated by bars that the user can drag. Each row and
 * column has a record with an ideal size, which callers and dragging set, and a current size,
 * which RecalcLayout derives from it. Drawing and hit testing compute the bars from the current
 * sizes, so a new ideal size shows only after RecalcLayout. CreateStatic must come first, since it
 * sizes the records that the other methods index. Panes are not stored but looked up by control
 * ID.
 */
#include "BCGSplitterWnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CBCGSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CBCGSplitterWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CBCGSplitterWnd::CBCGSplitterWnd() = default;

BOOL CBCGSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    // The limit of 16 matches the pane IDs: IsChildPane takes the column as the remainder of a
    // division by 16, so a 17th column would read as the next row.
    if (nRows < 1 || nCols < 1 || nRows > 16 || nCols > 16)
        return FALSE;
    m_nRows = m_nMaxRows = nRows;
    m_nCols = m_nMaxCols = nCols;
    m_pRowInfo.assign(static_cast<size_t>(nRows), CRowColInfo{0, 0, 0});
    m_pColInfo.assign(static_cast<size_t>(nCols), CRowColInfo{0, 0, 0});
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
    // The scroll styles ask for shared scroll bars, not for the window's own.
    if (!Create(cls, nullptr, (dwStyle & ~(WS_HSCROLL | WS_VSCROLL)) | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParentWnd,
                nID))
        return FALSE;
    // This gets the full style, scroll bits included, and needs the window to exist because the
    // bars become its children.
    SetScrollStyle(dwStyle);
    return TRUE;
}

// Bars are made on first use and afterwards only shown or hidden. Nothing is moved here: a new bar
// stays 1 by 1 pixel until the next RecalcLayout places it.
void CBCGSplitterWnd::SetScrollStyle(DWORD dwStyle)
{
    m_bHasHScroll = (dwStyle & WS_HSCROLL) != 0;
    m_bHasVScroll = (dwStyle & WS_VSCROLL) != 0;
    // A bar that its maker left out (or could not make) stays missing.
    auto show = [this](UINT nID, DWORD dwBarStyle, BOOL bShow) {
        if (GetDlgItem(nID) == nullptr && bShow)
            CreateScrollBarCtrl(dwBarStyle, nID);
        if (CWnd* pBar = GetDlgItem(nID))
            pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    };
    // Each column has its own horizontal bar and each row its own vertical one, numbered from the
    // first ID of their range.
    for (int col = 0; col < m_nCols; ++col)
        show(AFX_IDW_HSCROLL_FIRST + col, SBS_HORZ, m_bHasHScroll);
    for (int row = 0; row < m_nRows; ++row)
        show(AFX_IDW_VSCROLL_FIRST + row, SBS_VERT, m_bHasVScroll);
    show(AFX_IDW_SIZE_BOX, SBS_SIZEBOX | WS_DISABLED, m_bHasHScroll && m_bHasVScroll);
}

BOOL CBCGSplitterWnd::CreateScrollBarCtrl(DWORD dwStyle, UINT nID)
{
    // For a child window the menu argument carries the control ID, by which GetDlgItem finds the
    // bar later.
    HWND hBar = ::CreateWindowA("SCROLLBAR", nullptr, dwStyle | WS_VISIBLE | WS_CHILD, 0, 0, 1, 1, m_hWnd,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), AfxGetInstanceHandle(), nullptr);
    return hBar != nullptr;
}

BOOL CBCGSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext)
{
    if (row < 0 || col < 0 || row >= m_nMaxRows || col >= m_nMaxCols || pViewClass == nullptr)
        return FALSE;
    // Views in the same column share one record, so the last one created there decides the ideal
    // width; the same holds for rows. The sizes stay set even if the view cannot be made.
    m_pColInfo[static_cast<size_t>(col)].nIdealSize = sizeInit.cx;
    m_pRowInfo[static_cast<size_t>(row)].nIdealSize = sizeInit.cy;
    // The class has to derive from CWnd, since the cast does not test it.
    auto* pWnd = static_cast<CWnd*>(pViewClass->CreateObject());
    if (pWnd == nullptr)
        return FALSE;
    CRect rect(CPoint(0, 0), sizeInit);
    // A view that fails to be made deletes itself.
    return pWnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this, IdFromRowCol(row, col),
                        pContext);
}

void CBCGSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    // An index outside the grid makes at() throw std::out_of_range; the three methods below behave
    // alike.
    const CRowColInfo& info = m_pRowInfo.at(static_cast<size_t>(row));
    cyCur = info.nCurSize;
    cyMin = info.nMinSize;
}

// Only stores the values; the panes keep their sizes until RecalcLayout runs.
void CBCGSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    CRowColInfo& info = m_pRowInfo.at(static_cast<size_t>(row));
    info.nIdealSize = cyIdeal;
    info.nMinSize = cyMin;
}

void CBCGSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    const CRowColInfo& info = m_pColInfo.at(static_cast<size_t>(col));
    cxCur = info.nCurSize;
    cxMin = info.nMinSize;
}

void CBCGSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    CRowColInfo& info = m_pColInfo.at(static_cast<size_t>(col));
    info.nIdealSize = cxIdeal;
    info.nMinSize = cxMin;
}

// Returns null for a cell without a window, which RecalcLayout relies on to pass over empty cells.
CWnd* CBCGSplitterWnd::GetPane(int row, int col) const
{
    return GetDlgItem(IdFromRowCol(row, col));
}

// Turns a control ID back into a grid position: an offset of 18 from AFX_IDW_PANE_FIRST gives row
// 1, column 2. Only direct children count, so a view nested deeper is refused. On failure the
// outputs are left untouched.
BOOL CBCGSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const
{
    if (pWnd == nullptr || ::GetParent(pWnd->GetSafeHwnd()) != m_hWnd)
        return FALSE;
    int id = pWnd->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
    int row = id / 16;
    int col = id % 16;
    // The ID needs its own test, because division rounds toward zero: an offset of -5 gives row 0
    // and column -5, which pass both upper limits.
    if (id < 0 || row >= m_nRows || col >= m_nCols)
        return FALSE;
    if (pRow != nullptr)
        *pRow = row;
    if (pCol != nullptr)
        *pCol = col;
    return TRUE;
}

CWnd* CBCGSplitterWnd::GetActivePane(int* pRow, int* pCol) const
{
    CFrameWnd* pFrame = GetParentFrame();
    CWnd* pView = pFrame != nullptr ? pFrame->GetActiveView() : nullptr;
    if (pView == nullptr || !IsChildPane(pView, pRow, pCol))
        return nullptr;
    return pView;
}

// A window passed in takes precedence over the row and column. A view is activated through the
// frame, which is where GetActivePane looks for it; another kind of window just receives the
// focus.
void CBCGSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd)
{
    CWnd* pPane = pWnd != nullptr ? pWnd : GetPane(row, col);
    CFrameWnd* pFrame = GetParentFrame();
    if (pPane != nullptr && pFrame != nullptr && pPane->IsKindOf(RUNTIME_CLASS(CView)))
        pFrame->SetActiveView(static_cast<CView*>(pPane));
    else if (pPane != nullptr)
        pPane->SetFocus();
}

// The area left for panes and bars once the border and shared scroll bars are taken off. Layout,
// drawing and dragging all start from it, which keeps them in agreement.
CRect CBCGSplitterWnd::GetInsideRect() const
{
    CRect rect;
    GetClientRect(rect);
    rect.DeflateRect(m_cxBorder, m_cyBorder);
    if (m_bHasVScroll)
        rect.right -= ::GetSystemMetrics(SM_CXVSCROLL);
    if (m_bHasHScroll)
        rect.bottom -= ::GetSystemMetrics(SM_CYHSCROLL);
    return rect;
}

// The rectangle is in client coordinates, so the window's present place is converted before
// comparing, and a window already there is left out. DeferWindowPos may return a new handle, or
// null on failure, so the result replaces the caller's handle and a null one stops further calls.
void CBCGSplitterWnd::DeferClientPos(HDWP& hdwp, CWnd* pWnd, const CRect& rect) const
{
    CRect current;
    pWnd->GetWindowRect(current);
    ScreenToClient(current);
    if (current != rect && hdwp != nullptr)
        hdwp = ::DeferWindowPos(hdwp, pWnd->GetSafeHwnd(), nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBCGSplitterWnd::DeferScrollBars(HDWP& hdwp, DWORD dwThinStyle)
{
    CRect client;
    GetClientRect(client);
    client.DeflateRect(m_cxBorder, m_cyBorder);
    const CRect inside = GetInsideRect();
    // The difference between the two rectangles is the thickness of the bars, or 0 where there is
    // none.
    const int cxBar = client.right - inside.right;
    const int cyBar = client.bottom - inside.bottom;
    auto place = [&](UINT nID, int x, int y, int cx, int cy) {
        CWnd* pBar = GetDlgItem(nID);
        if (pBar == nullptr)
            return;
        const bool bThin = cx <= 1 || cy <= 1;
        // A bar squeezed to one pixel or less gets the thin style and loses it again once there is
        // room.
        pBar->ModifyStyle(bThin ? 0 : dwThinStyle, bThin ? dwThinStyle : 0);
        DeferClientPos(hdwp, pBar, CRect(x, y, x + cx, y + cy));
    };
    if (m_bHasHScroll && m_bHasVScroll)
        place(AFX_IDW_SIZE_BOX, inside.right, inside.bottom, cxBar, cyBar);
    if (m_bHasHScroll) {
        int x = client.left;
        for (int col = 0; col < m_nCols; ++col) {
            int cx = m_pColInfo[static_cast<size_t>(col)].nCurSize;
            // With fewer columns than the maximum, the first bar starts m_cxSplitter further right
            // and is shorter by as much. Its right end does not move, so the bars after it still
            // line up with their columns.
            if (col == 0 && m_nCols < m_nMaxCols) {
                x += m_cxSplitter;
                cx -= m_cxSplitter;
            }
            place(AFX_IDW_HSCROLL_FIRST + col, x, inside.bottom, cx, cyBar);
            x += cx + m_cxSplitterGap;
        }
    }
    if (m_bHasVScroll) {
        int y = client.top;
        for (int row = 0; row < m_nRows; ++row) {
            int cy = m_pRowInfo[static_cast<size_t>(row)].nCurSize;
            if (row == 0 && m_nRows < m_nMaxRows) {
                y += m_cySplitter;
                cy -= m_cySplitter;
            }
            place(AFX_IDW_VSCROLL_FIRST + row, inside.right, y, cxBar, cy);
            y += cy + m_cySplitterGap;
        }
    }
}

CRect CBCGSplitterWnd::GetColumnBarRect(int col) const
{
    CRect inside = GetInsideRect();
    int x = inside.left;
    // Adds up the columns through col and the gaps before its bar. With widths 100 and 80 and a
    // gap of 7, bar 1 starts 187 pixels from the left edge.
    for (int i = 0; i <= col; ++i)
        x += m_pColInfo[static_cast<size_t>(i)].nCurSize + (i < col ? m_cxSplitterGap : 0);
    return CRect(x, inside.top, x + m_cxSplitterGap, inside.bottom);
}

CRect CBCGSplitterWnd::GetRowBarRect(int row) const
{
    CRect inside = GetInsideRect();
    int y = inside.top;
    for (int i = 0; i <= row; ++i)
        y += m_pRowInfo[static_cast<size_t>(i)].nCurSize + (i < row ? m_cySplitterGap : 0);
    return CRect(inside.left, y, inside.right, y + m_cySplitterGap);
}

void CBCGSplitterWnd::RecalcLayout()
{
    CRect inside = GetInsideRect();
    // Hands out the space in order: each entry but the last gets its ideal size, limited to what
    // is left, and the last takes the rest. With 300 pixels, a gap of 7 and ideals of 100 and 80,
    // three columns become 100, 80 and 106. The ideal sizes are not changed, so a column that was
    // squeezed grows back when the window does.
    auto place = [](std::vector<CRowColInfo>& infos, int count, int size, int gap) {
        for (int i = 0; i < count; ++i) {
            int cur = i == count - 1 ? size : std::min(std::max(infos[static_cast<size_t>(i)].nIdealSize, 0), size);
            infos[static_cast<size_t>(i)].nCurSize = cur;
            size = std::max(0, size - cur - gap);
        }
    };
    place(m_pColInfo, m_nCols, inside.Width(), m_cxSplitterGap);
    place(m_pRowInfo, m_nRows, inside.Height(), m_cySplitterGap);
    // Room for one bar per column, one per row and the size box.
    HDWP hdwp = ::BeginDeferWindowPos(m_nCols + m_nRows + 1);
    DeferScrollBars(hdwp, WS_BORDER);
    if (hdwp != nullptr)
        ::EndDeferWindowPos(hdwp);
    int y = inside.top;
    for (int row = 0; row < m_nRows; ++row) {
        int x = inside.left;
        int cy = m_pRowInfo[static_cast<size_t>(row)].nCurSize;
        for (int col = 0; col < m_nCols; ++col) {
            int cx = m_pColInfo[static_cast<size_t>(col)].nCurSize;
            // An empty cell still takes up its space, as x advances either way.
            if (CWnd* pPane = GetPane(row, col))
                pPane->SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
            x += cx + m_cxSplitterGap;
        }
        y += cy + m_cySplitterGap;
    }
    CClientDC dc(this);
    DrawAllSplitBars(&dc);
}

void CBCGSplitterWnd::DrawAllSplitBars(CDC* pDC)
{
    // There is one bar fewer than there are columns, so a single column draws none.
    for (int col = 0; col + 1 < m_nCols; ++col)
        OnDrawSplitter(pDC, splitBar, GetColumnBarRect(col));
    for (int row = 0; row + 1 < m_nRows; ++row)
        OnDrawSplitter(pDC, splitBar, GetRowBarRect(row));
    CRect client;
    GetClientRect(client);
    OnDrawSplitter(pDC, splitBorder, client);
}

void CBCGSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect)
{
    if (pDC == nullptr)
        return;
    if (nType == splitBorder) {
        // A sunken double frame.
        CRect inner = rect;
        pDC->Draw3dRect(inner, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        inner.DeflateRect(1, 1);
        pDC->Draw3dRect(inner, ::GetSysColor(COLOR_WINDOWFRAME), ::GetSysColor(COLOR_BTNFACE));
        return;
    }
    pDC->FillSolidRect(rect, ::GetSysColor(COLOR_BTNFACE));
}

void CBCGSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    DrawAllSplitBars(&dc);
}

void CBCGSplitterWnd::OnSize(UINT nType, int cx, int cy)
{
    // A minimized or empty window keeps its last layout instead of squeezing the current sizes to
    // nothing.
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0)
        RecalcLayout();
}

// Gives the index of the bar under the point, or -1. Where a column bar crosses a row bar both are
// set, and the callers then let the column win.
void CBCGSplitterWnd::HitTest(CPoint pt, int& nColBar, int& nRowBar) const
{
    nColBar = nRowBar = -1;
    for (int col = 0; col + 1 < m_nCols; ++col)
        if (GetColumnBarRect(col).PtInRect(pt))
            nColBar = col;
    for (int row = 0; row + 1 < m_nRows; ++row)
        if (GetRowBarRect(row).PtInRect(pt))
            nRowBar = row;
}

BOOL CBCGSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CPoint pt;
    ::GetCursorPos(&pt);
    // The message carries no coordinates, so the pointer's position is fetched and converted.
    ScreenToClient(&pt);
    int col, row;
    HitTest(pt, col, row);
    if (nHitTest == HTCLIENT && (col >= 0 || row >= 0)) {
        ::SetCursor(::LoadCursor(nullptr, col >= 0 ? IDC_SIZEWE : IDC_SIZENS));
        return TRUE;
    }
    return static_cast<BOOL>(Default());
}

void CBCGSplitterWnd::OnLButtonDown(UINT, CPoint point)
{
    HitTest(point, m_nTrackCol, m_nTrackRow);
    // The capture keeps mouse moves coming when the pointer leaves the narrow bar or the window.
    if (m_nTrackCol >= 0 || m_nTrackRow >= 0)
        SetCapture();
}

void CBCGSplitterWnd::OnMouseMove(UINT, CPoint point)
{
    if (m_nTrackCol < 0 && m_nTrackRow < 0)
        return;
    // The bar follows the pointer: the pane before it takes the new size.
    CRect inside = GetInsideRect();
    if (m_nTrackCol >= 0) {
        CRowColInfo& info = m_pColInfo[static_cast<size_t>(m_nTrackCol)];
        // The bar's left edge less the column's width is where the column starts. If that is 107
        // and the pointer is at 200, the ideal width becomes 93. The clamps keep the size from
        // going below 0 and the pointer's position within the inside area.
        int start = GetColumnBarRect(m_nTrackCol).left - info.nCurSize;
        info.nIdealSize = std::max(0, std::min<int>(point.x, inside.right) - start);
    } else {
        CRowColInfo& info = m_pRowInfo[static_cast<size_t>(m_nTrackRow)];
        int start = GetRowBarRect(m_nTrackRow).top - info.nCurSize;
        info.nIdealSize = std::max(0, std::min<int>(point.y, inside.bottom) - start);
    }
    RecalcLayout();
}

void CBCGSplitterWnd::OnLButtonUp(UINT, CPoint)
{
    // Releasing the capture also sends WM_CAPTURECHANGED, whose handler ends the drag; the reset
    // below covers a release without capture.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_nTrackCol = m_nTrackRow = -1;
}

// Losing the capture to another window ends the drag as well, leaving the bar where it last was.
void CBCGSplitterWnd::OnCaptureChanged(CWnd*)
{
    m_nTrackCol = m_nTrackRow = -1;
}
