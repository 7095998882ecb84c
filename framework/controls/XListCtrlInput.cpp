// The list control's clicks, its drop-down list and its in-place edit.
#include "XListCtrl.h"

#include "XListCellGeometry.h"
#include "XListNumericText.h"

#include <algorithm>

namespace {

// Timers of the control.
enum : UINT_PTR {
    COMBO_TIMER = 1,          // follows a pressed button, keeps the drop-down focused
    COMBO_CLOSE_TIMER = 2,    // closes the drop-down
    COMBO_ACCEPT_TIMER = 3,   // stores the drop-down's choice, then closes it
    COMBO_PREVIEW_TIMER = 4,  // shows the drop-down's current entry in the cell
};

}  // namespace

// Finds the row first and then the column within it. On FALSE nItem may still hold a row, when the
// point lies in the row but in none of its columns.
BOOL CXListCtrl::HitCell(CPoint point, int& nItem, int& nSubItem)
{
    nItem = -1;
    nSubItem = -1;
    const int count = GetItemCount();
    // The page count covers fully visible rows alone, so one more is tried for a row cut off at
    // the bottom. With top row 10, 20 rows a page and 100 rows, rows 10 to 30 are tested.
    const int last = std::min(count, GetTopIndex() + GetCountPerPage() + 1);
    for (int i = std::max(GetTopIndex(), 0); i < last && nItem < 0; ++i) {
        CRect bounds;
        if (GetItemRect(i, &bounds, LVIR_BOUNDS) && bounds.PtInRect(point))
            nItem = i;
    }
    if (nItem < 0)
        return FALSE;
    for (int j = 0; j < GetColumnCount(); ++j) {
        CRect cell;
        // This class's own rectangle is needed here, because it ends the first column where the
        // second begins; the list view's bounds for column 0 span the whole row.
        if (GetSubItemRect(nItem, j, LVIR_BOUNDS, cell) && cell.PtInRect(point)) {
            nSubItem = j;
            return TRUE;
        }
    }
    return FALSE;
}

// The kind of cell decides what a click does, and each path passes the click on to the base class
// once, so that selection and focus work as usual.
void CXListCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    int nItem = -1;
    int nSubItem = -1;
    if (!HitCell(point, nItem, nSubItem)) {
        CancelComboList();
        CBCGListCtrl::OnLButtonDown(nFlags, point);
        return;
    }
    XListCell* pCell = GetCell(nItem, nSubItem);
    if (pCell == nullptr || !GetEnabled(nItem)) {
        CBCGListCtrl::OnLButtonDown(nFlags, point);
        return;
    }
    // State 2 is fixed and -1 means no box, so neither is toggled.
    if (pCell->nCheck == 0 || pCell->nCheck == 1) {
        ToggleCheckbox(nItem, nSubItem, *pCell);
        CBCGListCtrl::OnLButtonDown(nFlags, point);
        return;
    }
    if (pCell->bHasCombo) {
        // A list still open from an earlier press goes at once, since DrawComboCell opens a new
        // one only when there is none.
        DestroyComboList();
        CRect cell;
        if (GetSubItemRect(nItem, nSubItem, LVIR_BOUNDS, cell) && XListOnComboButton(cell, point))
            PressComboButton(nItem, nSubItem, *pCell);
        CBCGListCtrl::OnLButtonDown(nFlags, point);
        return;
    }
    // A click on another cell while the drop-down is open just cancels it and does not count
    // towards starting an edit.
    if (m_pComboList != nullptr) {
        CancelComboList();
        CBCGListCtrl::OnLButtonDown(nFlags, point);
        return;
    }
    UINT nHitFlags = 0;
    const bool bOnItem = pCell->bEditable && HitTest(point, &nHitFlags) >= 0 && (nHitFlags & LVHT_ONITEM) != 0;
    // This is decided before the fields below are changed, or the first click would already match
    // itself. Clicks on row 5, column 2 and then row 5, column 3 are both first clicks; another on
    // column 3 starts the edit.
    const bool bSecondClick = bOnItem && nSubItem == m_nEditSubItem && nItem == m_nLastClickedItem;
    if (bOnItem && !bSecondClick) {
        m_nEditSubItem = nSubItem;
        m_bEditNumeric = pCell->bNumeric;
        m_nLastClickedItem = nItem;
    }
    // The list view handles the click first, so that its selection and focus changes are done
    // before the edit opens.
    CBCGListCtrl::OnLButtonDown(nFlags, point);
    if (bSecondClick)
        EditCell(nItem, nSubItem);
}

// Stores the cell in the fields that OnBeginLabelEdit and OnEndLabelEdit read, because the list
// view's notifications name the row but not the column being edited.
CEdit* CXListCtrl::EditCell(int nItem, int nSubItem)
{
    const XListCell* pCell = GetCell(nItem, nSubItem);
    if (pCell == nullptr || !pCell->bEditable)
        return nullptr;
    m_nEditSubItem = nSubItem;
    m_bEditNumeric = pCell->bNumeric;
    m_nLastClickedItem = nItem;
    // Only this call edits: not the list view's own delayed edit of a
    // selected row, which would also end a running edit.
    m_bStartingEdit = TRUE;
    // The list view sends its begin-edit notification from within this call, so OnBeginLabelEdit
    // runs while the flag is set. If it refuses, there is no edit control and the result is null.
    EditLabel(nItem);
    m_bStartingEdit = FALSE;
    return GetEditControl();
}

void CXListCtrl::ToggleCheckbox(int nItem, int nSubItem, XListCell& cell)
{
    cell.nCheck = cell.nCheck == 0 ? 1 : 0;
    UpdateSubItem(nItem, nSubItem);
    // The owner is told synchronously and before the header is updated, so boxes it changes in its
    // handler count in the header's state. The cell reference is not used after this call, as the
    // handler may change the rows.
    if (HWND hTarget = NotifyTarget())
        ::SendMessageA(hTarget, WM_XLISTCTRL_CHECKBOX_CLICKED, static_cast<WPARAM>(nItem), nSubItem);
    UpdateHeaderCheckbox(nSubItem);
}

BOOL CXListCtrl::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    CBCGListCtrl::OnColumnClick(pNMHDR, pResult);
    const int nSubItem = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
    const int header = GetHeaderCheckedState(nSubItem);
    if (header != 0) {
        // A header showing 2 turns to 1 and the boxes to 0; one showing 1 turns to 2 and the boxes
        // to 1. Header images and cell states are numbered differently. The loop sends the owner
        // no check box message.
        const int checked = header == 2 ? 1 : 2;
        SetHeaderCheckedState(nSubItem, checked);
        for (int i = 0; i < GetItemCount(); ++i) {
            XListCell* pCell = GetCell(i, nSubItem);
            if (pCell != nullptr && pCell->nCheck != -1) {
                pCell->nCheck = checked == 2 ? 1 : 0;
                UpdateSubItem(i, nSubItem);
            }
        }
    }
    return FALSE;
}

BOOL CXListCtrl::OnClick(NMHDR*, LRESULT*)
{
    ReleaseComboButton();
    return FALSE;
}

void CXListCtrl::PressComboButton(int nItem, int nSubItem, XListCell& cell)
{
    // A close or an accept of the drop-down before belongs to that one, not to the one opening now.
    KillTimer(COMBO_CLOSE_TIMER);
    KillTimer(COMBO_ACCEPT_TIMER);
    // The state is complete before the redraw, because painting the pressed cell can already open
    // the drop-down.
    cell.bComboPressed = TRUE;
    m_bComboButtonPressed = TRUE;
    m_nComboItem = nItem;
    m_nComboSubItem = nSubItem;
    UpdateSubItem(nItem, nSubItem);
    // From here the timer polls ten times a second whether the mouse has left the button.
    SetTimer(COMBO_TIMER, 100);
}

// Draws the button as raised again; the drop-down stays open. The static flag stops a nested call,
// as the redraw below happens while the button still counts as pressed.
void CXListCtrl::ReleaseComboButton()
{
    static bool s_bReleasing = false;
    if (s_bReleasing)
        return;
    s_bReleasing = true;
    if (m_bComboButtonPressed) {
        if (XListCell* pCell = GetCell(m_nComboItem, m_nComboSubItem)) {
            pCell->bComboPressed = FALSE;
            UpdateSubItem(m_nComboItem, m_nComboSubItem);
        }
    }
    m_bComboButtonPressed = FALSE;
    s_bReleasing = false;
}

void CXListCtrl::DestroyComboList()
{
    // The follow-up timer needs no stopping here: with the button released and no list left, its
    // next tick ends it.
    m_pComboList.reset();
}

void CXListCtrl::CancelComboList()
{
    if (m_pComboList != nullptr)
        OnComboEscape(0, 0);
}

// The list is destroyed by a timer 50 ms later and not while this message is being handled. The
// text is put back at once, undoing what the preview wrote into the cell.
LRESULT CXListCtrl::OnComboEscape(WPARAM, LPARAM)
{
    KillTimer(COMBO_TIMER);
    SetTimer(COMBO_CLOSE_TIMER, 50);
    SetItemText(m_nComboItem, m_nComboSubItem, m_strRestoreText);
    return 0;
}

// The choice is not read until the timer fires, so the list has to exist until then.
LRESULT CXListCtrl::OnComboAccept(WPARAM, LPARAM)
{
    KillTimer(COMBO_TIMER);
    SetTimer(COMBO_ACCEPT_TIMER, 50);
    return 0;
}

LRESULT CXListCtrl::OnComboKeyDown(WPARAM, LPARAM)
{
    // The delay gives the list box time to move its selection. Setting the same timer again
    // restarts it, so keys pressed in quick succession lead to one preview.
    SetTimer(COMBO_PREVIEW_TIMER, 50);
    return 0;
}

// The drop-down's current entry and its text; FALSE when there is none.
BOOL CXListCtrl::GetComboEntry(int& nCurrent, CString& strEntry) const
{
    nCurrent = -1;
    if (m_pComboList == nullptr || m_pComboList->GetListBox().m_hWnd == nullptr)
        return FALSE;
    nCurrent = m_pComboList->GetListBox().GetCurSel();
    if (nCurrent < 0)
        return FALSE;
    m_pComboList->GetListBox().GetText(nCurrent, strEntry);
    return TRUE;
}

void CXListCtrl::OnTimer(UINT_PTR nIDEvent)
{
    int current = -1;
    CString entry;
    switch (nIDEvent) {
    case COMBO_TIMER:
        // While the button is down, leaving it releases it. Afterwards the same timer keeps an
        // open list shown, and once there is neither it stops itself.
        if (m_bComboButtonPressed) {
            CPoint point;
            ::GetCursorPos(&point);
            ScreenToClient(&point);
            if (!m_rectComboButton.PtInRect(point))
                ReleaseComboButton();
        } else if (m_pComboList != nullptr) {
            m_pComboList->Show();
        } else {
            KillTimer(COMBO_TIMER);
        }
        break;
    case COMBO_CLOSE_TIMER:
        KillTimer(COMBO_CLOSE_TIMER);
        DestroyComboList();
        break;
    case COMBO_ACCEPT_TIMER:
        // Windows timers repeat until they are killed, so each one-shot timer ends itself first.
        KillTimer(COMBO_ACCEPT_TIMER);
        // The entry must be read before the list is destroyed. The index is stored so that the
        // next opening selects it again, and the posted message reaches the owner after the list
        // is gone. Without a selected entry the list simply closes.
        if (GetComboEntry(current, entry)) {
            if (XListCell* pCell = GetCell(m_nComboItem, m_nComboSubItem))
                pCell->nComboCurrent = current;
            SetItemText(m_nComboItem, m_nComboSubItem, entry);
            if (HWND hTarget = NotifyTarget())
                ::PostMessageA(hTarget, WM_XLISTCTRL_COMBO_SELECTION, static_cast<WPARAM>(m_nComboItem),
                               m_nComboSubItem);
        }
        DestroyComboList();
        break;
    case COMBO_PREVIEW_TIMER:
        KillTimer(COMBO_PREVIEW_TIMER);
        // A preview changes the shown text alone; the stored index stays and the owner hears
        // nothing, so a cancel can still undo it.
        if (GetComboEntry(current, entry))
            SetItemText(m_nComboItem, m_nComboSubItem, entry);
        break;
    default:
        CBCGListCtrl::OnTimer(nIDEvent);
        break;
    }
}

void CXListCtrl::OnSize(UINT nType, int cx, int cy)
{
    // A list that is not shown (a page made ahead, hidden) must not take the
    // keyboard from the window the user sees.
    if (IsWindowVisible() && ::GetFocus() != m_hWnd)
        SetFocus();
    CBCGListCtrl::OnSize(nType, cx, cy);
}

void CXListCtrl::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const int nItem = reinterpret_cast<NMLVDISPINFOA*>(pNMHDR)->item.iItem;
    CRect cell;
    // Subclassing comes last, so that an edit refused by an earlier test leaves m_Edit unattached.
    // The result 1 tells the list view to drop the edit.
    if (!m_bStartingEdit || nItem != m_nLastClickedItem || !GetSubItemRect(nItem, m_nEditSubItem, LVIR_BOUNDS, cell) ||
        !m_Edit.SubclassWindow(GetEditControl()->GetSafeHwnd())) {
        *pResult = 1;
        return;
    }
    // The list view places its edit control over the first column's label and fills it with that
    // text, so both the position and the text are replaced with those of the cell being edited.
    const CRect edit = XListEditRect(cell);
    m_Edit.m_x = edit.left;
    m_Edit.m_y = edit.top;
    m_Edit.m_cx = edit.Width();
    m_Edit.m_cy = edit.Height();
    m_Edit.SetWindowPos(nullptr, edit.left, edit.top, edit.Width(), edit.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_Edit.SetWindowText(GetItemText(nItem, m_nEditSubItem));
    CRect label;
    // Blanks the cell's label area so that the old text does not show beside the edit control.
    if (CListCtrl::GetSubItemRect(nItem, m_nEditSubItem, LVIR_LABEL, label)) {
        CClientDC dc(this);
        dc.FillSolidRect(&label, m_crWindow);
    }
    *pResult = 0;
}

void CXListCtrl::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(pNMHDR)->item;
    // The text is null when the edit was cancelled. In that case, or when a numeric cell gets
    // other text, the cell keeps its old text and no message is sent.
    if (item.pszText != nullptr && (!m_bEditNumeric || XListIsNumericText(item.pszText))) {
        // Stored before the message goes out, so the owner can read the new text from the cell in
        // its handler.
        SetItemText(item.iItem, m_nEditSubItem, item.pszText);
        if (HWND hTarget = NotifyTarget())
            ::SendMessageA(hTarget, WM_XLISTCTRL_END_LABEL_EDIT, static_cast<WPARAM>(item.iItem), m_nEditSubItem);
    }
    // Detached here so that m_Edit is free to take over the control of the next edit.
    if (m_Edit.m_hWnd != nullptr)
        m_Edit.UnsubclassWindow();
    // After an edit in column 2 the next click there counts as a first click again, because the
    // remembered column is now 0.
    m_nEditSubItem = 0;
    *pResult = 0;
}
