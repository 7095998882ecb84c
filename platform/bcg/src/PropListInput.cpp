/*
 * Turns the focus, mouse, keyboard and scroll messages of the property list into calls that
 * select, expand, edit or scroll. Left and right presses share SelectAt, which takes the focus and
 * closes an open edit before it moves the selection. Arrow keys step through the visible rows,
 * while the scroll bar and the wheel both end in ScrollRows with a signed number of rows. The
 * selection in m_pSel is the state that these handlers share.
 */
#include "BCGPropList.h"

#include <algorithm>

namespace {

// Rows per wheel notch.
const int kWheelRows = 3;

}  // namespace

void CBCGPropList::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    // The flag must change before the redraw, because OnDrawRow picks the selection colour from
    // it.
    m_bFocused = TRUE;
    if (m_pSel != nullptr)
        m_pSel->Redraw();
}

void CBCGPropList::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    m_bFocused = FALSE;
    if (m_pSel != nullptr)
        m_pSel->Redraw();
}

CBCGProp* CBCGPropList::SelectAt(CPoint point, CBCGProp::ClickArea& area)
{
    SetFocus();
    // An edit that refuses to end keeps the selection where it is. The null result then makes both
    // press handlers stop.
    if (!EndEditItem(TRUE))
        return nullptr;
    CBCGProp* pHit = HitTest(point, &area);
    if (pHit != nullptr)
        SetCurSel(pHit);
    return pHit;
}

void CBCGPropList::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    CBCGProp::ClickArea area = CBCGProp::ClickName;
    CBCGProp* pHit = SelectAt(point, area);
    if (pHit == nullptr)
        return;
    switch (area) {
    case CBCGProp::ClickExpandBox:
        pHit->Expand(!pHit->IsExpanded());
        break;
    case CBCGProp::ClickName:
        pHit->OnClickName(point);
        break;
    case CBCGProp::ClickValue:
        EditItem(pHit, &point);
        break;
    }
}

void CBCGPropList::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CBCGProp::ClickArea area = CBCGProp::ClickName;
    CBCGProp* pHit = HitTest(point, &area);
    // The item gets the first say: when its OnDblClick returns nonzero, nothing more happens here.
    if (pHit == nullptr || pHit->OnDblClick(point))
        return;
    if (pHit->IsGroup() && area != CBCGProp::ClickValue) {
        SetCurSel(pHit);
        pHit->Expand(!pHit->IsExpanded());
        return;
    }
    // The second press of a double click counts as a click.
    OnLButtonDown(nFlags, point);
}

void CBCGPropList::OnRButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonDown(nFlags, point);
    CBCGProp::ClickArea area = CBCGProp::ClickName;
    CBCGProp* pHit = SelectAt(point, area);
    if (pHit != nullptr && area == CBCGProp::ClickName)
        pHit->OnRClickName(point);
}

void CBCGPropList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const std::vector<CBCGProp*> rows = GetVisibleRows();
    if (rows.empty()) {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const auto current = std::find(rows.begin(), rows.end(), m_pSel);
    // A row of -1 means that nothing is selected or that the selected item is not among the
    // visible rows. Down then goes to row 0.
    const int row = current == rows.end() ? -1 : static_cast<int>(current - rows.begin());
    auto select = [&](int nRow) {
        // Clamping stops the selection at both ends: Up on row 0 asks for -1 and gets 0, and Down
        // on the last of 5 rows asks for 5 and gets 4. It needs at least one row, which the early
        // return above ensures.
        CBCGProp* pProp = rows[static_cast<size_t>(std::clamp(nRow, 0, static_cast<int>(rows.size()) - 1))];
        SetCurSel(pProp);
        EnsureVisible(pProp);
    };
    switch (nChar) {
    case VK_DOWN:
        select(row + 1);
        break;
    case VK_UP:
        select(row < 0 ? 0 : row - 1);
        break;
    case VK_LEFT:
    case VK_SUBTRACT:
        if (m_pSel != nullptr)
            m_pSel->Expand(FALSE);
        break;
    case VK_RIGHT:
    case VK_ADD:
        if (m_pSel != nullptr)
            m_pSel->Expand(TRUE);
        break;
    case VK_RETURN:
    case VK_F4:
        EditItem(m_pSel);
        break;
    default:
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        break;
    }
}

UINT CBCGPropList::OnGetDlgCode()
{
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // Enter edits the selected item instead of pressing the dialog's default button.
    const MSG* pMsg = GetCurrentMessage();
    // For WM_GETDLGCODE, lParam points to the message being asked about, or is null for a general
    // query. With no selection, Enter is left to the dialog.
    const MSG* pKey = pMsg != nullptr ? reinterpret_cast<const MSG*>(pMsg->lParam) : nullptr;
    if (pKey != nullptr && pKey->message == WM_KEYDOWN && pKey->wParam == VK_RETURN && m_pSel != nullptr)
        code |= DLGC_WANTMESSAGE;
    return code;
}

void CBCGPropList::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    int rows = 0;
    switch (nSBCode) {
    case SB_LINEUP:
        rows = -1;
        break;
    case SB_LINEDOWN:
        rows = 1;
        break;
    case SB_PAGEUP:
        rows = -m_nVertScrollPage;
        break;
    case SB_PAGEDOWN:
        rows = m_nVertScrollPage;
        break;
    case SB_TOP:
        // Going back by the whole offset leads to row 0.
        rows = -m_nVertScrollOffset;
        break;
    case SB_BOTTOM:
        rows = static_cast<int>(GetVisibleRows().size());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        // The position is read from the scroll bar because nPos carries just 16 bits. With the
        // offset at 10 and the thumb at 25, the list moves by 15 rows.
        info.fMask = SIF_TRACKPOS;
        m_wndScrollVert.GetScrollInfo(&info, SIF_TRACKPOS);
        rows = info.nTrackPos - m_nVertScrollOffset;
        break;
    }
    default:
        break;
    }
    ScrollRows(rows);
}

BOOL CBCGPropList::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // A positive delta means the wheel was turned away from the user, so the sign is flipped: 120
    // gives -3 rows, which is upwards.
    if ((m_wndScrollVert.GetStyle() & WS_VISIBLE) != 0)
        ScrollRows(-zDelta / WHEEL_DELTA * kWheelRows);
    return TRUE;
}
