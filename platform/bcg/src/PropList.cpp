/*
 * Keeps a tree of properties and shows its expanded part as rows with scrolling, selection and one
 * in-place editor at a time. AdjustLayout is the centre: changes to the items, size, font or
 * scroll position end there, and it sets the area rectangles and each row's m_Rect, which hit
 * testing and the editors rely on. Editing belongs to the selected item m_pSel: EditItem starts
 * it, EndEditItem takes or drops the text, and selecting or scrolling ends it first. The list owns
 * the top-level items, and they own their sub-items.
 */
#include "BCGPropList.h"

#include <algorithm>

// Registered by name, so the owner gets the same number by registering the same string.
const UINT BCGM_PROPERTY_CHANGED = ::RegisterWindowMessageA("BCGM_PROPERTY_CHANGED");

IMPLEMENT_DYNAMIC(CBCGPropList, CWnd)

BEGIN_MESSAGE_MAP(CBCGPropList, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(WM_SETFONT, &CBCGPropList::OnSetFont)
    ON_MESSAGE(WM_GETFONT, &CBCGPropList::OnGetFont)
    ON_MESSAGE(CBCGPropList::WM_END_COMBO_EDIT, &CBCGPropList::OnEndComboEdit)
    ON_MESSAGE(WM_PRINTCLIENT, &CBCGPropList::OnPrintClient)
END_MESSAGE_MAP()

namespace {

// Rows of the description pane.
const int kDescriptionRows = 3;

// Appends the item's row, then those of its sub-items while it is expanded.
void CollectRows(CBCGProp* pProp, std::vector<CBCGProp*>& rows)
{
    // A parent comes before its sub-items, which gives the order of the rows from top to bottom.
    rows.push_back(pProp);
    if (!pProp->IsGroup() || !pProp->IsExpanded())
        return;
    for (int i = 0; i < pProp->GetSubItemsCount(); ++i)
        CollectRows(pProp->GetSubItem(i), rows);
}

// Empties the rows of the item and of all its sub-items.
void HideRows(CBCGProp* pProp)
{
    pProp->m_Rect.SetRectEmpty();
    for (int i = 0; i < pProp->GetSubItemsCount(); ++i)
        HideRows(pProp->GetSubItem(i));
}

// Searches depth first and returns the first match, so with duplicate data the upper item wins.
CBCGProp* FindByData(CBCGProp* pProp, DWORD_PTR dwData, BOOL bSearchSubItems)
{
    if (pProp->GetData() == dwData)
        return pProp;
    if (!bSearchSubItems)
        return nullptr;
    for (int i = 0; i < pProp->GetSubItemsCount(); ++i) {
        if (CBCGProp* pFound = FindByData(pProp->GetSubItem(i), dwData, TRUE))
            return pFound;
    }
    return nullptr;
}

// Collects groups inside collapsed ones too, unlike CollectRows.
void CollectGroups(CBCGProp* pProp, std::vector<CBCGProp*>& groups)
{
    if (!pProp->IsGroup())
        return;
    groups.push_back(pProp);
    for (int i = 0; i < pProp->GetSubItemsCount(); ++i)
        CollectGroups(pProp->GetSubItem(i), groups);
}

}  // namespace

CBCGPropList::CBCGPropList() = default;

CBCGPropList::~CBCGPropList()
{
    // The editors' windows go before the items that hold them.
    DestroyWindow();
}

BOOL CBCGPropList::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::Create(lpszClass, "", dwStyle, rect, pParentWnd, nID);
}

void CBCGPropList::EnableHeaderCtrl(BOOL bEnable, LPCSTR lpszLeftColumn, LPCSTR lpszRightColumn)
{
    m_bHeaderCtrl = bEnable;
    m_strHeaderName = lpszLeftColumn;
    m_strHeaderValue = lpszRightColumn;
    AdjustLayout();
}

void CBCGPropList::SetVSDotNetLook(BOOL bSet)
{
    m_bVSDotNetLook = bSet;
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void CBCGPropList::EnableDescriptionArea(BOOL bEnable)
{
    m_bDescriptionArea = bEnable;
    AdjustLayout();
}

void CBCGPropList::SetLeftColumnWidth(int nWidth)
{
    m_nLeftColumnWidth = nWidth;
    AdjustLayout();
}

// Takes ownership of pProp and returns its index. bRedraw matters only without bAdjustLayout, as
// the layout repaints anyway; when adding many items, lay out once at the end.
int CBCGPropList::AddProperty(CBCGProp* pProp, BOOL bRedraw, BOOL bAdjustLayout)
{
    pProp->m_pParent = nullptr;
    pProp->SetOwnerList(this);
    m_lstProps.emplace_back(pProp);
    if (bAdjustLayout)
        AdjustLayout();
    else if (bRedraw && GetSafeHwnd() != nullptr)
        Invalidate();
    return GetPropertyCount() - 1;
}

void CBCGPropList::RemoveAll()
{
    // The edit ends while m_pSel still names its item, and the selection is dropped before the
    // items are deleted, so no pointer is left dangling.
    EndEditItem(FALSE);
    m_pSel = nullptr;
    m_lstProps.clear();
    m_nVertScrollOffset = 0;
    AdjustLayout();
}

CBCGProp* CBCGPropList::GetProperty(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetPropertyCount())
        return nullptr;
    return m_lstProps[static_cast<size_t>(nIndex)].get();
}

CBCGProp* CBCGPropList::FindItemByData(DWORD_PTR dwData, BOOL bSearchSubItems) const
{
    for (const auto& pProp : m_lstProps) {
        if (CBCGProp* pFound = FindByData(pProp.get(), dwData, bSearchSubItems))
            return pFound;
    }
    return nullptr;
}

std::vector<CBCGProp*> CBCGPropList::GetVisibleRows() const
{
    std::vector<CBCGProp*> rows;
    for (const auto& pProp : m_lstProps)
        CollectRows(pProp.get(), rows);
    return rows;
}

// Finds the row at a client point and, if pnArea is given, the part of it that was hit.
CBCGProp* CBCGPropList::HitTest(CPoint pt, CBCGProp::ClickArea* pnArea) const
{
    // Rows scrolled out of view have rectangles beyond the list area, so this test keeps them from
    // being hit under the header or the description pane.
    if (!m_rectList.PtInRect(pt))
        return nullptr;
    for (CBCGProp* pProp : GetVisibleRows()) {
        if (!pProp->m_Rect.PtInRect(pt))
            continue;
        if (pnArea != nullptr) {
            // The box column is one row height wide and moves in by one per level: with rows of 17
            // pixels, depth 1 covers 17 to 34 from the left edge.
            const int boxLeft = m_rectList.left + m_nRowHeight * pProp->GetDepth();
            if (pProp->IsGroup() && pt.x >= boxLeft && pt.x < boxLeft + m_nRowHeight)
                *pnArea = CBCGProp::ClickExpandBox;
            else if (pProp->GetValueRect().PtInRect(pt))
                *pnArea = CBCGProp::ClickValue;
            else
                *pnArea = CBCGProp::ClickName;
        }
        return pProp;
    }
    return nullptr;
}

void CBCGPropList::SetCurSel(CBCGProp* pProp, BOOL bRedraw)
{
    if (pProp == m_pSel)
        return;
    // Must come before m_pSel changes, because EndEditItem works on the selected item.
    EndEditItem(TRUE);
    CBCGProp* pOld = m_pSel;
    m_pSel = pProp;
    if (!bRedraw)
        return;
    if (pOld != nullptr)
        pOld->Redraw();
    if (m_pSel != nullptr)
        m_pSel->Redraw();
}

// Scrolls just far enough to show the item; one inside a collapsed group is ignored.
void CBCGPropList::EnsureVisible(CBCGProp* pProp)
{
    const std::vector<CBCGProp*> rows = GetVisibleRows();
    const auto found = std::find(rows.begin(), rows.end(), pProp);
    if (found == rows.end())
        return;
    const int row = static_cast<int>(found - rows.begin());
    if (row < m_nVertScrollOffset)
        ScrollRows(row - m_nVertScrollOffset);
    else if (m_nVertScrollPage > 0 && row >= m_nVertScrollOffset + m_nVertScrollPage)
        ScrollRows(row - m_nVertScrollOffset - m_nVertScrollPage + 1);
}

void CBCGPropList::ExpandAll(BOOL bExpand)
{
    std::vector<CBCGProp*> groups;
    for (const auto& pProp : m_lstProps)
        CollectGroups(pProp.get(), groups);
    // Sets the flags directly, so that one layout at the end serves all groups.
    for (CBCGProp* pGroup : groups)
        pGroup->m_bExpanded = bExpand;
    // Collapsing everything hides the sub-items, so the selection moves up to its top-level
    // ancestor.
    if (!bExpand && m_pSel != nullptr && m_pSel->m_pParent != nullptr) {
        CBCGProp* pTop = m_pSel;
        while (pTop->m_pParent != nullptr)
            pTop = pTop->m_pParent;
        SetCurSel(pTop, FALSE);
    }
    AdjustLayout();
}

// Selects the item, scrolls it into view and opens its editor. The scrolling has to come first, as
// the editor is placed over the row's current rectangle.
BOOL CBCGPropList::EditItem(CBCGProp* pProp, LPPOINT lptClick)
{
    if (pProp == nullptr)
        return FALSE;
    SetCurSel(pProp);
    EnsureVisible(pProp);
    if (!pProp->OnEdit(lptClick))
        return FALSE;
    // A new number for each edit lets OnEndComboEdit recognise a message left over from an earlier
    // one.
    ++m_nEditSession;
    pProp->Redraw();
    return TRUE;
}

// Ends the current edit, taking the text if bUpdateData is set and dropping it otherwise. Returns
// FALSE if the text was refused; the editor then stays open. TRUE is also the answer when there is
// nothing to end.
BOOL CBCGPropList::EndEditItem(BOOL bUpdateData)
{
    CBCGProp* pProp = m_pSel;
    if (pProp == nullptr || !pProp->m_bInPlaceEdit || m_bEndingEdit)
        return TRUE;
    // Blocks a second entry: the owner's handler for the change, or the focus moves below, can
    // make the editor ask for its end again.
    m_bEndingEdit = TRUE;
    if (bUpdateData && !pProp->OnUpdateValue()) {
        m_bEndingEdit = FALSE;
        ::MessageBeep(MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The focus comes back to the list before the editor goes.
    HWND hFocus = ::GetFocus();
    // A focus that is already outside the list is left where it is.
    if (hFocus != nullptr && ::IsChild(m_hWnd, hFocus))
        SetFocus();
    pProp->OnEndEdit();
    m_bEndingEdit = FALSE;
    pProp->Redraw();
    return TRUE;
}

// Divides the client area into header, list and description pane, sets up scrolling and places the
// rows and the open editor. It does nothing before the window exists, so setters may call it at
// any time.
void CBCGPropList::AdjustLayout()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(client);
    m_rectHeader.SetRectEmpty();
    m_rectDescr.SetRectEmpty();
    m_rectList = client;
    if (m_bHeaderCtrl) {
        m_rectHeader = CRect(client.left, client.top, client.right, client.top + m_nRowHeight);
        m_rectList.top = m_rectHeader.bottom;
    }
    if (m_bDescriptionArea) {
        // The maximum keeps the pane from growing over the header in a low window.
        m_rectDescr = CRect(client.left, std::max(m_rectList.top, client.bottom - m_nRowHeight * kDescriptionRows),
                            client.right, client.bottom);
        m_rectList.bottom = m_rectDescr.top;
    }

    const std::vector<CBCGProp*> rows = GetVisibleRows();
    const int total = static_cast<int>(rows.size());
    m_nVertScrollPage = m_nRowHeight > 0 ? std::max(1, m_rectList.Height() / m_nRowHeight) : 1;
    const BOOL bScroll = total > m_nVertScrollPage;
    // Keeps the last page full: with 20 rows and a page of 8 the offset stays within 0 to 12.
    // Callers may therefore pass on an offset that is out of range.
    m_nVertScrollOffset = bScroll ? std::clamp(m_nVertScrollOffset, 0, total - m_nVertScrollPage) : 0;
    if (bScroll) {
        const int width = ::GetSystemMetrics(SM_CXVSCROLL);
        m_wndScrollVert.MoveWindow(m_rectList.right - width, m_rectList.top, width, m_rectList.Height());
        // The width is taken off after the bar is placed and before the rows are set, so the rows
        // end beside it.
        m_rectList.right -= width;
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // The system limits the position to nMax - nPage + 1, here 19 - 8 + 1 = 12 for 20 rows,
        // the same limit as above.
        info.nMax = total - 1;
        info.nPage = static_cast<UINT>(m_nVertScrollPage);
        info.nPos = m_nVertScrollOffset;
        m_wndScrollVert.SetScrollInfo(&info);
    }
    m_wndScrollVert.ShowWindow(bScroll ? SW_SHOWNOACTIVATE : SW_HIDE);

    // Rows that have become hidden must lose their old rectangles, or they would still seem to
    // have a place on screen.
    for (const auto& pProp : m_lstProps)
        HideRows(pProp.get());
    for (int i = 0; i < total; ++i) {
        // Rows above the offset get a place above the list: with offset 2 and rows of 17 pixels,
        // row 0 lies 34 pixels higher than its top edge.
        const int top = m_rectList.top + (i - m_nVertScrollOffset) * m_nRowHeight;
        rows[static_cast<size_t>(i)]->m_Rect = CRect(m_rectList.left, top, m_rectList.right, top + m_nRowHeight);
    }
    if (m_pSel != nullptr && m_pSel->m_bInPlaceEdit) {
        // The editor follows its row. The edit box keeps the 2 pixel indent it got in OnEdit; the
        // combo box keeps its size, whose height includes the dropped list.
        const CRect value = m_pSel->GetValueRect();
        if (m_pSel->m_pWndInPlace)
            m_pSel->m_pWndInPlace->SetWindowPos(nullptr, value.left + 2, value.top, value.Width() - 2, value.Height(),
                                                SWP_NOZORDER | SWP_NOACTIVATE);
        if (m_pSel->m_pWndCombo)
            m_pSel->m_pWndCombo->SetWindowPos(nullptr, value.left, value.top, value.Width(), value.Height(),
                                              SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    }
    Invalidate();
}

// Moves by whole rows, down for positive counts, after taking a running edit. AdjustLayout brings
// the offset back into range.
void CBCGPropList::ScrollRows(int nRows)
{
    if (nRows == 0)
        return;
    EndEditItem(TRUE);
    m_nVertScrollOffset += nRows;
    AdjustLayout();
}

// Sent, not posted, so the owner has handled the change before the edit goes on. wParam is the
// list's control id and lParam the changed item.
void CBCGPropList::OnPropertyChanged(CBCGProp* pProp) const
{
    if (CWnd* pOwner = GetOwner())
        pOwner->SendMessage(BCGM_PROPERTY_CHANGED, static_cast<WPARAM>(GetDlgCtrlID()),
                            reinterpret_cast<LPARAM>(pProp));
}

HFONT CBCGPropList::GetListFont() const
{
    return m_hFont != nullptr ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// Stores the handle without copying it, so the font must outlive its use here; null selects the
// default font. Derives the bold font for groups and the row height. Callers lay out afterwards,
// since the rows still have the old height.
void CBCGPropList::SetListFont(HFONT hFont)
{
    m_hFont = hFont;
    LOGFONTA logFont = {};
    ::GetObjectA(GetListFont(), sizeof(logFont), &logFont);
    logFont.lfWeight = FW_BOLD;
    m_fontBold.DeleteObject();
    m_fontBold.CreateFontIndirect(&logFont);

    CClientDC dc(this);
    const HGDIOBJ hOld = dc.SelectObject(GetListFont());
    TEXTMETRIC metrics = {};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(hOld);
    // Two spare pixels above and below the text: a font 13 high gives rows of 17.
    m_nRowHeight = metrics.tmHeight + 4;
}

int CBCGPropList::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The font comes first, because the layout below needs the row height, and the scroll bar must
    // exist before it is placed.
    SetListFont(nullptr);
    if (!m_wndScrollVert.Create(WS_CHILD | SBS_VERT, CRect(0, 0, 0, 0), this, 1))
        return -1;
    AdjustLayout();
    return 0;
}

void CBCGPropList::OnDestroy()
{
    // An unfinished edit is dropped, so closing the window neither changes a value nor notifies
    // the owner.
    EndEditItem(FALSE);
    CWnd::OnDestroy();
}

void CBCGPropList::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    AdjustLayout();
}

LRESULT CBCGPropList::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    SetListFont(reinterpret_cast<HFONT>(wParam));
    AdjustLayout();
    if (lParam != 0)
        UpdateWindow();
    return 0;
}

LRESULT CBCGPropList::OnGetFont(WPARAM, LPARAM)
{
    // Gives back what was set, so null while the default font is in use.
    return reinterpret_cast<LRESULT>(m_hFont);
}

BOOL CBCGPropList::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_pSel != nullptr && m_pSel->m_pWndCombo && reinterpret_cast<HWND>(lParam) == m_pSel->m_pWndCombo->m_hWnd) {
        // Posted because the combo box is still inside its own notification, and ending the edit
        // destroys it.
        if (HIWORD(wParam) == CBN_SELENDOK)
            PostMessage(WM_END_COMBO_EDIT, m_nEditSession);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

LRESULT CBCGPropList::OnEndComboEdit(WPARAM wParam, LPARAM)
{
    // If the choice was made in edit 4 and edit 5 is already running, the late message is ignored
    // and does not close the new editor.
    if (wParam == m_nEditSession)
        EndEditItem(TRUE);
    return 0;
}
