/*
 * Extends a two-pane splitter with views that share one pane, panes that can be hidden, and a
 * layout kept in the profile. Panes are found by their child window id, so showing, hiding and
 * switching are mostly a matter of moving ids: a window with an id outside the grid still exists
 * but takes no part in the layout. After such a move RecalcLayout gives the panes their places.
 * m_layout holds the sizes last loaded or seen with no pane hidden, and SaveLayout writes them
 * together with the hidden column or row.
 */
#include "KORSplitterWnd.h"

#include <afxwinapp.h>

IMPLEMENT_DYNAMIC(CKORSplitterWnd, CBCGSplitterWnd)

namespace {
const UINT kSplitterId = 0xE900;
// The framework's private messages that a locked splitter swallows.
const UINT kPrivateFirst = 0x360;
const UINT kPrivateLast = 0x37F;
// The style bit of a scroll bar squeezed to 1 pixel or less.
const DWORD kThinScrollBarStyle = 0x1;
}  // namespace

CKORSplitterWnd::CKORSplitterWnd()
{
    m_cxSplitter = 2;
    m_cySplitter = 0;
    m_cxSplitterGap = 1;
    m_cySplitterGap = 0;
    m_cxBorder = m_cyBorder = 0;
    m_cxBorderShare = m_cyBorderShare = 0;
}

CKORSplitterWnd::~CKORSplitterWnd()
{
    // The sizes are read from members, so no window is needed; attached nested splitters must
    // still exist, as SaveLayout goes on into them.
    if (m_bSaveOnDestroy)
        SaveLayout();
}

BOOL CKORSplitterWnd::CreateSideBySide(CWnd* pParent, CRuntimeClass* pFirstViewClass, CCreateContext* pContext)
{
    m_bSideBySide = true;
    if (!CreateStatic(pParent, 1, 2, WS_CHILD | WS_VISIBLE | WS_BORDER, kSplitterId))
        return FALSE;
    if (pFirstViewClass != nullptr) {
        if (pContext != nullptr)
            pContext->m_pNewViewClass = pFirstViewClass;
        // Only the first pane is filled here; the second gets its view from AddView or SwitchView.
        CreateView(0, 0, pFirstViewClass, CSize(100, 100), pContext);
    }
    return TRUE;
}

void CKORSplitterWnd::SecondPanePosition(int& row, int& col) const
{
    row = m_bSideBySide ? 0 : 1;
    col = m_bSideBySide ? 1 : 0;
    // Hiding the first pane moves the second to position 0, 0, so that is where it is now.
    if ((m_bSideBySide && m_nHiddenCol == 0) || (!m_bSideBySide && m_nHiddenRow == 0))
        row = col = 0;
}

int CKORSplitterWnd::AddView(CRuntimeClass* pViewClass)
{
    int row, col;
    SecondPanePosition(row, col);
    CWnd* pShown = GetPane(row, col);
    if (pShown != nullptr) {
        pShown->ShowWindow(SW_HIDE);
        // Id 0 takes the old view out of the grid and frees the pane id for the new one; the
        // window itself stays alive.
        pShown->SetDlgCtrlID(0);
    }
    auto* pView = pViewClass != nullptr ? static_cast<CWnd*>(pViewClass->CreateObject()) : nullptr;
    CCreateContext context;
    context.m_pNewViewClass = pViewClass;
    context.m_pCurrentFrame = GetParentFrame();
    // A view that fails to be made deletes itself.
    if (pView == nullptr || !pView->Create(nullptr, nullptr, WS_CHILD | WS_BORDER, CRect(0, 0, 10, 10), this,
                                           IdFromRowCol(row, col), &context)) {
        if (pShown != nullptr) {
            pShown->SetDlgCtrlID(IdFromRowCol(row, col));
            pShown->ShowWindow(SW_SHOW);
        }
        return -1;
    }
    m_views.push_back(pView);
    m_nCurrentView = static_cast<int>(m_views.size()) - 1;
    pView->ShowWindow(SW_SHOW);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
    return m_nCurrentView;
}

// Created with id 0, the view is no pane yet; SwitchView gives it the pane's id later.
int CKORSplitterWnd::AddHiddenView(CRuntimeClass* pViewClass)
{
    auto* pView = pViewClass != nullptr ? static_cast<CWnd*>(pViewClass->CreateObject()) : nullptr;
    CCreateContext context;
    context.m_pNewViewClass = pViewClass;
    context.m_pCurrentFrame = GetParentFrame();
    // A view that fails to be made deletes itself.
    if (pView == nullptr ||
        !pView->Create(nullptr, nullptr, WS_CHILD | WS_BORDER, CRect(0, 0, 10, 10), this, 0, &context))
        return -1;
    // The first view is not shown yet: switching to it must show it.
    if (m_views.empty())
        m_nCurrentView = -1;
    m_views.push_back(pView);
    return static_cast<int>(m_views.size()) - 1;
}

CWnd* CKORSplitterWnd::GetView(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetViewCount() ? m_views[static_cast<size_t>(nIndex)] : nullptr;
}

void CKORSplitterWnd::SwitchView(int nIndex)
{
    if (nIndex == m_nCurrentView)
        return;
    // -1 asks for the next view and wraps around: of three views, 2 is followed by 0.
    if (nIndex == -1)
        nIndex = m_nCurrentView + 1 < GetViewCount() ? m_nCurrentView + 1 : 0;
    CWnd* pView = GetView(nIndex);
    if (pView == nullptr || nIndex == m_nCurrentView)
        return;
    int row, col;
    SecondPanePosition(row, col);
    // The shown window must give up the pane id before the new view takes it, or two children
    // would answer to it.
    if (CWnd* pShown = GetPane(row, col)) {
        pShown->ShowWindow(SW_HIDE);
        pShown->SetDlgCtrlID(0);
    }
    pView->SetDlgCtrlID(IdFromRowCol(row, col));
    pView->ShowWindow(SW_SHOW);
    m_nCurrentView = nIndex;
    RecalcLayout();
}

CString CKORSplitterWnd::ProfileEntry(const CString& suffix) const
{
    CString entry;
    entry.Format(kKorSplitterPanesKeyFormat, m_nLayoutNumber);
    return entry + suffix;
}

void CKORSplitterWnd::LoadLayout(const CString& suffix)
{
    CWinApp* pApp = AfxGetApp();
    CString text = pApp != nullptr ? pApp->GetProfileString(m_strSection, ProfileEntry(suffix), "-1 150 -1 150")
                                   : CString("-1 150 -1 150");
    m_layout = KorSplitterLayoutValue::Parse(text);
    if (m_hWnd != nullptr) {
        const int nHidden = m_bSideBySide ? m_layout.nHiddenCol : m_layout.nHiddenRow;
        if (m_bSideBySide) {
            SetColumnInfo(0, m_layout.nFirstSize, m_nFirstMin);
            SetColumnInfo(1, m_layout.nSecondSize, m_nSecondMin);
        } else {
            SetRowInfo(0, m_layout.nFirstSize, m_nFirstMin);
            SetRowInfo(1, m_layout.nSecondSize, m_nSecondMin);
        }
        // The loaded sizes must be laid out before a pane is hidden, because HideColumn and
        // HideRow capture the current sizes into m_layout.
        RecalcLayout();
        if (nHidden >= 0)
            TogglePane(nHidden);
    }
    // The suffix grows with the depth: the first splitter nested in the second one uses "_1_0",
    // which keeps the entries apart.
    for (int i = 0; i < 2; ++i)
        if (m_pNested[i])
            m_pNested[i]->LoadLayout(suffix + (i == 0 ? "_0" : "_1"));
}

void CKORSplitterWnd::CaptureSizes()
{
    // With a pane hidden the size arrays no longer describe the pair, so the sizes captured before
    // hiding are kept.
    if (m_nHiddenCol != -1 || m_nHiddenRow != -1)
        return;
    const std::vector<CRowColInfo>& infos = m_bSideBySide ? m_pColInfo : m_pRowInfo;
    if (infos.size() >= 2) {
        m_layout.nFirstSize = infos[0].nCurSize;
        m_layout.nSecondSize = infos[1].nCurSize;
    }
}

void CKORSplitterWnd::SaveLayout(const CString& suffix)
{
    CaptureSizes();
    m_layout.nHiddenCol = m_nHiddenCol;
    m_layout.nHiddenRow = m_nHiddenRow;
    if (CWinApp* pApp = AfxGetApp())
        pApp->WriteProfileString(m_strSection, ProfileEntry(suffix), m_layout.Format());
    for (int i = 0; i < 2; ++i)
        if (m_pNested[i])
            m_pNested[i]->SaveLayout(suffix + (i == 0 ? "_0" : "_1"));
}

// While one pane is hidden, a call for the other does nothing and a call for the same one shows it
// again, so both are never hidden by toggling.
void CKORSplitterWnd::TogglePane(int nIndex)
{
    if (m_bSideBySide) {
        if (m_nHiddenCol == -1)
            HideColumn(nIndex);
        else if (m_nHiddenCol == nIndex)
            ShowColumn();
    } else {
        if (m_nHiddenRow == -1)
            HideRow(nIndex);
        else if (m_nHiddenRow == nIndex)
            ShowRow();
    }
}

void CKORSplitterWnd::HideColumn(int nCol)
{
    if (m_nHiddenCol != -1 || nCol < 0 || nCol >= m_nCols || m_nCols < 2)
        return;
    CaptureSizes();
    m_nHiddenCol = nCol;
    int activeRow, activeCol;
    // The active pane is looked up by id, so the activation moves on before the ids change.
    if (GetActivePane(&activeRow, &activeCol) != nullptr && activeCol == nCol)
        SetActivePane(activeRow, nCol + 1 < m_nCols ? nCol + 1 : 0);
    for (int row = 0; row < m_nRows; ++row) {
        CWnd* pHidden = GetPane(row, nCol);
        if (pHidden != nullptr) {
            pHidden->ShowWindow(SW_HIDE);
            // Parks the window on the first id past the row's columns. In a 1 x 2 grid, hiding
            // column 0 gives it offset 2, and the other pane then moves from offset 1 to 0; this
            // order keeps each id to one window.
            pHidden->SetDlgCtrlID(AFX_IDW_PANE_FIRST + row * 16 + m_nCols);
        }
        for (int col = nCol + 1; col < m_nCols; ++col)
            if (CWnd* pPane = GetPane(row, col))
                pPane->SetDlgCtrlID(IdFromRowCol(row, col - 1));
    }
    // Lowered only now, since the parking id and the loops use the old count.
    --m_nCols;
    // The slot just past the visible columns keeps the hidden one's size: with 200 and 300, hiding
    // column 0 puts 200 in slot 1.
    m_pColInfo[static_cast<size_t>(m_nCols)].nCurSize = m_pColInfo[static_cast<size_t>(nCol)].nCurSize;
    RecalcLayout();
}

void CKORSplitterWnd::ShowColumn()
{
    if (m_nHiddenCol == -1)
        return;
    const int nCol = m_nHiddenCol;
    // Raised first, so that the parking id comes out as it did in HideColumn.
    ++m_nCols;
    for (int row = 0; row < m_nRows; ++row) {
        CWnd* pParked = GetDlgItem(AFX_IDW_PANE_FIRST + row * 16 + m_nCols);
        // Runs from the last column down, so each id is free before a neighbour moves onto it; in
        // a 1 x 2 grid with column 0 hidden, the pane at 0 goes to 1.
        for (int col = m_nCols - 2; col >= nCol; --col)
            if (CWnd* pPane = GetPane(row, col))
                pPane->SetDlgCtrlID(IdFromRowCol(row, col + 1));
        if (pParked != nullptr) {
            pParked->SetDlgCtrlID(IdFromRowCol(row, nCol));
            pParked->ShowWindow(SW_SHOWNA);
        }
    }
    m_nHiddenCol = -1;
    RecalcLayout();
}

void CKORSplitterWnd::HideRow(int nRow)
{
    if (m_nHiddenRow != -1 || nRow < 0 || nRow >= m_nRows || m_nRows < 2)
        return;
    CaptureSizes();
    m_nHiddenRow = nRow;
    int activeRow, activeCol;
    if (GetActivePane(&activeRow, &activeCol) != nullptr && activeRow == nRow)
        SetActivePane(nRow + 1 < m_nRows ? nRow + 1 : 0, activeCol);
    for (int col = 0; col < m_nCols; ++col) {
        CWnd* pHidden = GetPane(nRow, col);
        if (pHidden != nullptr) {
            pHidden->ShowWindow(SW_HIDE);
            // Rows park one grid row below: with two rows the window of column 0 gets offset 32,
            // which is 2 * 16 + 0.
            pHidden->SetDlgCtrlID(AFX_IDW_PANE_FIRST + m_nRows * 16 + col);
        }
        for (int row = nRow + 1; row < m_nRows; ++row)
            if (CWnd* pPane = GetPane(row, col))
                pPane->SetDlgCtrlID(IdFromRowCol(row - 1, col));
    }
    --m_nRows;
    m_pRowInfo[static_cast<size_t>(m_nRows)].nCurSize = m_pRowInfo[static_cast<size_t>(nRow)].nCurSize;
    RecalcLayout();
}

void CKORSplitterWnd::ShowRow()
{
    if (m_nHiddenRow == -1)
        return;
    const int nRow = m_nHiddenRow;
    ++m_nRows;
    for (int col = 0; col < m_nCols; ++col) {
        CWnd* pParked = GetDlgItem(AFX_IDW_PANE_FIRST + m_nRows * 16 + col);
        // The last row moves first, as the columns do in ShowColumn, so no id is held twice.
        for (int row = m_nRows - 2; row >= nRow; --row)
            if (CWnd* pPane = GetPane(row, col))
                pPane->SetDlgCtrlID(IdFromRowCol(row + 1, col));
        if (pParked != nullptr) {
            pParked->SetDlgCtrlID(IdFromRowCol(nRow, col));
            pParked->ShowWindow(SW_SHOWNA);
        }
    }
    m_nHiddenRow = -1;
    RecalcLayout();
}

void CKORSplitterWnd::RecalcLayout()
{
    if (!m_bOwnLayout) {
        CBCGSplitterWnd::RecalcLayout();
        return;
    }
    if (m_hWnd == nullptr)
        return;
    CRect inside = GetInsideRect();
    KorDivideSplitterSpace(m_pColInfo.data(), m_nCols, inside.Width(), m_cxSplitterGap);
    KorDivideSplitterSpace(m_pRowInfo.data(), m_nRows, inside.Height(), m_cySplitterGap);

    HDWP hdwp = ::BeginDeferWindowPos((m_nCols + 1) * (m_nRows + 1) + 1);
    DeferScrollBars(hdwp, kThinScrollBarStyle);
    int y = inside.top;
    for (int row = 0; row < m_nRows; ++row) {
        const int cy = m_pRowInfo[static_cast<size_t>(row)].nCurSize;
        int x = inside.left;
        for (int col = 0; col < m_nCols; ++col) {
            const int cx = m_pColInfo[static_cast<size_t>(col)].nCurSize;
            CWnd* pPane = GetPane(row, col);
            if (pPane != nullptr) {
                CRect rect(x, y, x + cx, y + cy);
                // A pane with a client edge or a nested splitter grows by one pixel on each side:
                // a cell of 0, 0, 200, 100 is placed at -1, -1, 201, 101.
                if ((pPane->GetExStyle() & WS_EX_CLIENTEDGE) || pPane->IsKindOf(RUNTIME_CLASS(CBCGSplitterWnd)))
                    rect.InflateRect(1, 1);
                DeferClientPos(hdwp, pPane, rect);
            }
            // With the gap of 1, a first column of 200 puts the second at inside.left + 201.
            x += cx + m_cxSplitterGap;
        }
        y += cy + m_cySplitterGap;
    }
    if (hdwp != nullptr)
        ::EndDeferWindowPos(hdwp);
    CClientDC dc(this);
    DrawAllSplitBars(&dc);
}

void CKORSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect)
{
    if (m_cxSplitter == 0 && m_cySplitter == 0)
        return;
    // A null DC asks the base class only to invalidate, so it is passed on.
    if (m_bOwnLayout && nType == splitBorder && pDC != nullptr) {
        pDC->Draw3dRect(rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    }
    CBCGSplitterWnd::OnDrawSplitter(pDC, nType, rect);
}

BOOL CKORSplitterWnd::CreateScrollBarCtrl(DWORD dwStyle, UINT nID)
{
    // A left-out bar counts as made.
    if (KorSplitterSuppressesScrollBar(m_nScrollBarMode, nID))
        return TRUE;
    return CBCGSplitterWnd::CreateScrollBarCtrl(dwStyle, nID);
}

LRESULT CKORSplitterWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Locking acts before the base class sees the message: a left click starts no drag,
    // DefWindowProc sets the cursor without the splitter's resize shape, and mouse moves are
    // swallowed. Other messages outside the private range, painting among them, pass as usual.
    if (m_bLocked) {
        if (message == WM_LBUTTONDOWN)
            return 0;
        if (message == WM_SETCURSOR)
            return DefWindowProc(message, wParam, lParam);
        if (message == WM_MOUSEMOVE || (message >= kPrivateFirst && message <= kPrivateLast))
            return -1;
    }
    return CBCGSplitterWnd::WindowProc(message, wParam, lParam);
}
