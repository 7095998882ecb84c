// The list control's rows and cells.
#include "XListCtrl.h"

#include "XListCompare.h"

#include <memory>

const UINT WM_XLISTCTRL_CHECKBOX_CLICKED = ::RegisterWindowMessageA("WM_XLISTCTRL_CHECKBOX_CLICKED");
const UINT WM_XLISTCTRL_COMBO_SELECTION = ::RegisterWindowMessageA("WM_XLISTCTRL_COMBO_SELECTION");
const UINT WM_XLISTCTRL_END_LABEL_EDIT = ::RegisterWindowMessageA("WM_XLISTCTRL_END_LABEL_EDIT");

IMPLEMENT_DYNAMIC(CXListCtrl, CBCGListCtrl)

BEGIN_MESSAGE_MAP(CXListCtrl, CBCGListCtrl)
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_SYSCOLORCHANGE()
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CXListCtrl::OnCustomDraw)
    ON_NOTIFY_REFLECT_EX(NM_CLICK, &CXListCtrl::OnClick)
    ON_NOTIFY_REFLECT_EX(LVN_COLUMNCLICK, &CXListCtrl::OnColumnClick)
    ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITA, &CXListCtrl::OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDITA, &CXListCtrl::OnEndLabelEdit)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFFFFFF, &CXListCtrl::OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFFFFFF, &CXListCtrl::OnToolTipText)
    ON_REGISTERED_MESSAGE(WM_XCOMBOLIST_VK_ESCAPE, &CXListCtrl::OnComboEscape)
    ON_REGISTERED_MESSAGE(WM_XCOMBOLIST_VK_RETURN, &CXListCtrl::OnComboAccept)
    ON_REGISTERED_MESSAGE(WM_XCOMBOLIST_LBUTTONUP, &CXListCtrl::OnComboAccept)
    ON_REGISTERED_MESSAGE(WM_XCOMBOLIST_KEYDOWN, &CXListCtrl::OnComboKeyDown)
    ON_MESSAGE(WM_SETREDRAW, &CXListCtrl::OnSetRedraw)
END_MESSAGE_MAP()

CXListCtrl::CXListCtrl()
{
    // The short form of InsertItem takes its colours from these members, so they are filled before
    // there is a window.
    GetColors();
}

// The cells go with the window, before the object.
CXListCtrl::~CXListCtrl()
{
    DestroyWindow();
}

void CXListCtrl::GetColors()
{
    m_crBtnFace = ::GetSysColor(COLOR_BTNFACE);
    m_crBtnHighLight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    m_crBtnShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_crBtnText = ::GetSysColor(COLOR_BTNTEXT);
    m_crGrayText = ::GetSysColor(COLOR_GRAYTEXT);
    m_crHighLight = ::GetSysColor(COLOR_HIGHLIGHT);
    m_crHighLightText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_crWindow = ::GetSysColor(COLOR_WINDOW);
    m_crWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
}

void CXListCtrl::PreSubclassWindow()
{
    CBCGListCtrl::PreSubclassWindow();
}

void CXListCtrl::OnSysColorChange()
{
    CBCGListCtrl::OnSysColorChange();
    // Rows already inserted keep the colours copied into their cells; the new ones apply to rows
    // inserted later.
    GetColors();
}

// The list view answers no data for a row outside its items.
XListRow* CXListCtrl::GetRow(int nItem) const
{
    // The list view's own item data holds the pointer to the row. The owner's value lives in the
    // first cell instead, so the base class is called by name here.
    return reinterpret_cast<XListRow*>(CListCtrl::GetItemData(nItem));
}

XListCell* CXListCtrl::GetCell(int nItem, int nSubItem) const
{
    XListRow* pRow = GetRow(nItem);
    // Both bounds are needed: a column added after the row was inserted has no cell in it, and a
    // row may hold more cells than there are columns now. The setters and getters below rely on
    // the null answer to reject a bad index.
    if (pRow == nullptr || nSubItem < 0 || nSubItem >= GetColumnCount() ||
        nSubItem >= static_cast<int>(pRow->cells.size()))
        return nullptr;
    return &pRow->cells[static_cast<size_t>(nSubItem)];
}

// Asked of the windows themselves: it is asked for every cell.
int CXListCtrl::GetColumnCount() const
{
    // A list view without a header has a single column.
    const HWND hHeader = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0));
    return hHeader != nullptr ? static_cast<int>(::SendMessageA(hHeader, HDM_GETITEMCOUNT, 0, 0)) : 1;
}

int CXListCtrl::InsertItem(int nItem, LPCSTR lpszItem)
{
    return InsertItem(nItem, lpszItem, m_crWindowText, m_crWindow);
}

int CXListCtrl::InsertItem(int nItem, LPCSTR lpszItem, COLORREF crText, COLORREF crBackground)
{
    if (nItem < 0)
        return -1;
    // The smart pointer owns the row until the list view has accepted the item, so a failed
    // insertion frees it.
    auto pRow = std::make_unique<XListRow>(GetColumnCount(), m_crWindowText, m_crWindow);
    if (!pRow->cells.empty()) {
        // The caller's colours go to the first cell alone; the others keep the window colours. The
        // item's text also serves as the first cell's tool tip.
        XListCell& first = pRow->cells.front();
        first.strToolTip = lpszItem;
        first.crText = crText;
        first.crBack = crBackground;
    }
    // The item comes with its row in one call.
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.lParam = reinterpret_cast<LPARAM>(pRow.get());
    // The index returned can differ from nItem, for instance when nItem lies beyond the end and
    // the item is appended. Callers should go on with the returned one.
    const int index = CListCtrl::InsertItem(&item);
    if (index < 0)
        return -1;
    // From here the item owns the row, and FreeRow is what deletes it.
    pRow.release();
    return index;
}

BOOL CXListCtrl::DeleteItem(int nItem)
{
    if (nItem < 0 || nItem >= GetItemCount())
        return FALSE;
    // The row is freed first, because after the deletion the same index stands for the following
    // item.
    FreeRow(nItem);
    return CListCtrl::DeleteItem(nItem);
}

// The item forgets its row before the row is freed: the change is announced
// to the parent (LVN_ITEMCHANGING), whose handler may read every row.
void CXListCtrl::FreeRow(int nItem)
{
    XListRow* pRow = GetRow(nItem);
    CListCtrl::SetItemData(nItem, 0);
    // An item that has already forgotten its row answers null here, and deleting null does
    // nothing. OnDestroy may thus follow a DeleteAllItems.
    delete pRow;
}

void CXListCtrl::FreeAllRows()
{
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i)
        FreeRow(i);
}

// Each item forgets its row with redraw off, so the emptied list repaints once.
BOOL CXListCtrl::DeleteAllItems()
{
    // The state is remembered so that a caller who had switched redraw off finds it still off
    // afterwards.
    const bool bRedraw = m_bRedraw;
    if (bRedraw)
        SetRedraw(FALSE);
    // The rows must go before the items, which hold the pointers to them.
    FreeAllRows();
    const BOOL bResult = CListCtrl::DeleteAllItems();
    if (bRedraw)
        SetRedraw(TRUE);
    return bResult;
}

void CXListCtrl::OnDestroy()
{
    // This has to happen while the items still exist, as the rows are reached through them.
    FreeAllRows();
    CBCGListCtrl::OnDestroy();
}

LRESULT CXListCtrl::OnSetRedraw(WPARAM wParam, LPARAM)
{
    // Keeps a copy of the state for UpdateSubItem, UpdateItem and DeleteAllItems; Default then
    // hands the message on to the list view.
    m_bRedraw = wParam != 0;
    return Default();
}

// With redraw off the list view paints nothing; it repaints itself when redraw returns.
void CXListCtrl::UpdateSubItem(int nItem, int nSubItem)
{
    CRect rect;
    if (m_bRedraw && GetSubItemRect(nItem, nSubItem, LVIR_BOUNDS, rect)) {
        InvalidateRect(&rect);
        // Paints at once instead of waiting for the message queue, so a change shows even while
        // the caller is busy in a loop. Many changes are cheaper with redraw off.
        UpdateWindow();
    }
}

void CXListCtrl::UpdateItem(int nItem)
{
    CRect rect;
    if (m_bRedraw && GetItemRect(nItem, &rect, LVIR_BOUNDS)) {
        InvalidateRect(&rect);
        UpdateWindow();
    }
}

// The common path of the cell setters: find the cell, apply the change, repaint the cell. With no
// cell the change is not called and the answer is FALSE. Values that do not show pass false for
// bRedraw to save the repaint.
template <typename Change>
BOOL CXListCtrl::ChangeCell(int nItem, int nSubItem, Change change, bool bRedraw)
{
    XListCell* pCell = GetCell(nItem, nSubItem);
    if (pCell == nullptr)
        return FALSE;
    change(*pCell);
    if (bRedraw)
        UpdateSubItem(nItem, nSubItem);
    return TRUE;
}

BOOL CXListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText)
{
    // The text is set only where a cell exists to describe how it is drawn.
    if (GetCell(nItem, nSubItem) == nullptr)
        return FALSE;
    const BOOL bResult = CListCtrl::SetItemText(nItem, nSubItem, lpszText);
    UpdateSubItem(nItem, nSubItem);
    return bResult;
}

BOOL CXListCtrl::SetItemTextDefaultColors(int nItem, int nSubItem, LPCSTR lpszText)
{
    // These are fixed colours, not the system's window colours. A null text resets the colours and
    // leaves the text alone.
    auto blackOnWhite = [](XListCell& cell) {
        cell.crText = RGB(0, 0, 0);
        cell.crBack = RGB(255, 255, 255);
    };
    if (!ChangeCell(nItem, nSubItem, blackOnWhite))
        return FALSE;
    return lpszText != nullptr ? SetItemText(nItem, nSubItem, lpszText) : TRUE;
}

BOOL CXListCtrl::SetItemImage(int nItem, int nSubItem, int nImage)
{
    return ChangeCell(nItem, nSubItem, [&](XListCell& cell) { cell.nImage = nImage; });
}

int CXListCtrl::GetItemImage(int nItem, int nSubItem) const
{
    const XListCell* pCell = GetCell(nItem, nSubItem);
    return pCell != nullptr ? pCell->nImage : -1;
}

BOOL CXListCtrl::SetBold(int nItem, int nSubItem)
{
    return ChangeCell(nItem, nSubItem, [](XListCell& cell) { cell.bBold = TRUE; });
}

BOOL CXListCtrl::SetCompactPath(int nItem, int nSubItem)
{
    return ChangeCell(nItem, nSubItem, [](XListCell& cell) { cell.bCompactPath = true; });
}

BOOL CXListCtrl::SetEnabled(int nItem, BOOL bEnable)
{
    // The first cell's flag stands for the whole row, which is why the whole item is repainted and
    // not one cell.
    XListCell* pCell = GetCell(nItem, 0);
    if (pCell == nullptr)
        return FALSE;
    pCell->bEnabled = bEnable;
    UpdateItem(nItem);
    return TRUE;
}

BOOL CXListCtrl::GetEnabled(int nItem) const
{
    const XListCell* pCell = GetCell(nItem, 0);
    return pCell != nullptr && pCell->bEnabled;
}

BOOL CXListCtrl::SetCheckbox(int nItem, int nSubItem, int nCheckedState)
{
    if (!ChangeCell(nItem, nSubItem, [&](XListCell& cell) { cell.nCheck = nCheckedState; }))
        return FALSE;
    // Comes after the cell has changed, because the header's state is found by counting the cells
    // again.
    UpdateHeaderCheckbox(nSubItem);
    return TRUE;
}

int CXListCtrl::GetCheckbox(int nItem, int nSubItem) const
{
    const XListCell* pCell = GetCell(nItem, nSubItem);
    return pCell != nullptr ? pCell->nCheck : -1;
}

int CXListCtrl::CountCheckedItems(int nSubItem) const
{
    int count = 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        const XListCell* pCell = GetCell(i, nSubItem);
        // States 1 and 2 both count as checked; -1 and 0 do not.
        if (pCell != nullptr && pCell->nCheck > 0)
            ++count;
    }
    return count;
}

int CXListCtrl::GetHeaderCheckedState(int nSubItem) const
{
    CHeaderCtrl* pHeader = CListCtrl::GetHeaderCtrl();
    HDITEM item = {};
    item.mask = HDI_IMAGE;
    // A missing header or column answers 0 as well, which UpdateHeaderCheckbox takes as a reason
    // to leave the header alone.
    if (pHeader == nullptr || !pHeader->GetItem(nSubItem, &item))
        return 0;
    return item.iImage;
}

void CXListCtrl::SetHeaderCheckedState(int nSubItem, int nCheckedState)
{
    CHeaderCtrl* pHeader = CListCtrl::GetHeaderCtrl();
    HDITEM item = {};
    item.mask = HDI_IMAGE;
    item.iImage = nCheckedState;
    if (pHeader != nullptr) {
        pHeader->SetItem(nSubItem, &item);
        pHeader->UpdateWindow();
    }
}

void CXListCtrl::UpdateHeaderCheckbox(int nSubItem)
{
    if (GetHeaderCheckedState(nSubItem) == 0)
        return;
    const int count = GetItemCount();
    // With three rows, three checked ones give 2 and two give 1. The test of count keeps an empty
    // list, where 0 equals 0, from showing as fully checked.
    SetHeaderCheckedState(nSubItem, count > 0 && CountCheckedItems(nSubItem) == count ? 2 : 1);
}

BOOL CXListCtrl::SetComboBox(int nItem, int nSubItem, const CStringArray* psa, int nComboListHeight,
                             int nInitialComboSel, void* pCompanion)
{
    XListCell* pCell = GetCell(nItem, nSubItem);
    if (pCell == nullptr || psa == nullptr)
        return FALSE;
    const int count = static_cast<int>(psa->GetSize());
    // An initial choice outside the array falls back to the first entry.
    const int selection = nInitialComboSel >= 0 && nInitialComboSel < count ? nInitialComboSel : 0;
    pCell->bHasCombo = TRUE;
    // The array is kept by pointer, not copied, so it must outlive the row, and later changes to
    // it show through.
    pCell->pComboStrings = psa;
    pCell->pComboCompanion = pCompanion;
    // A height of zero or less asks for as many lines as there are strings.
    pCell->nComboHeight = nComboListHeight > 0 ? nComboListHeight : count;
    pCell->nComboInitial = selection;
    pCell->nComboCurrent = selection;
    // With an empty array the selection is 0 and so is the count, and the cell's text stays as it
    // is.
    if (selection < count)
        SetItemTextDefaultColors(nItem, nSubItem, psa->GetAt(selection));
    return TRUE;
}

int CXListCtrl::GetComboSelection(int nItem, int nSubItem) const
{
    const XListCell* pCell = GetCell(nItem, nSubItem);
    if (pCell == nullptr || pCell->pComboStrings == nullptr)
        return -1;
    const CString text = GetItemText(nItem, nSubItem);
    int current = -1;
    CString entry;
    // The entry that GetComboEntry delivers is tried first. When the array holds equal strings,
    // its index is returned and not that of the first match, which the search below would find.
    if (GetComboEntry(current, entry) && entry == text)
        return current;
    for (int i = 0; i < static_cast<int>(pCell->pComboStrings->GetSize()); ++i) {
        if (pCell->pComboStrings->GetAt(i) == text)
            return i;
    }
    return -1;
}

BOOL CXListCtrl::SetEdit(int nItem, int nSubItem, BOOL bNumeric)
{
    XListCell* pCell = GetCell(nItem, nSubItem);
    if (pCell == nullptr)
        return FALSE;
    pCell->bEditable = true;
    pCell->bNumeric = bNumeric != FALSE;
    // The list view starts label edits only with this style, which belongs to the whole control;
    // the flags above are kept per cell.
    ModifyStyle(0, LVS_EDITLABELS);
    return TRUE;
}

BOOL CXListCtrl::SetCurSel(int nItem, BOOL bEnsureVisible)
{
    // Index -1 addresses all items, so any earlier selection and focus are cleared before the new
    // item gets them.
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    const BOOL bResult = SetItemState(nItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_nLastClickedItem = nItem;
    if (bEnsureVisible)
        EnsureVisible(nItem, FALSE);
    return bResult;
}

int CXListCtrl::GetCurSel() const
{
    return GetNextItem(-1, LVNI_SELECTED);
}

BOOL CXListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    // The list view's item data is taken by the row pointer, so the owner's value goes into the
    // first cell. Writing it through the base class would lose the row.
    return SetCellData(nItem, 0, dwData);
}

DWORD_PTR CXListCtrl::GetCellData(int nItem, int nSubItem) const
{
    const XListCell* pCell = GetCell(nItem, nSubItem);
    return pCell != nullptr ? pCell->dwCellData : 0;
}

BOOL CXListCtrl::SetCellData(int nItem, int nSubItem, DWORD_PTR dwData)
{
    // The value is not drawn, so nothing is repainted.
    return ChangeCell(
        nItem, nSubItem, [&](XListCell& cell) { cell.dwCellData = dwData; }, false);
}

BOOL CXListCtrl::SetItemToolTipText(int nItem, int nSubItem, LPCSTR lpszToolTipText)
{
    return ChangeCell(
        nItem, nSubItem, [&](XListCell& cell) { cell.strToolTip = lpszToolTipText; }, false);
}

BOOL CXListCtrl::GetSubItemRect(int nItem, int nSubItem, int nArea, CRect& rect)
{
    const XListCell* pCell = GetCell(nItem, nSubItem);
    if (pCell == nullptr || !CListCtrl::GetSubItemRect(nItem, nSubItem, nArea, rect))
        return FALSE;
    CRect next;
    // For the first column the list view's bounds span the whole row, so the right edge is cut
    // back to where column 1 begins.
    if (nSubItem == 0 && GetColumnCount() > 1 && CListCtrl::GetSubItemRect(nItem, 1, LVIR_BOUNDS, next))
        rect.right = next.left;
    // A cell with an image but an empty icon area gets a square of the row's height.
    if (nArea == LVIR_ICON && pCell->nImage != -1 && rect.IsRectEmpty())
        rect.right = rect.left + rect.Height();
    return TRUE;
}

void CXListCtrl::Sort(int iColumn, BOOL bAscending)
{
    // The texts are copied before sorting, so that the comparisons need not ask the list view
    // while it is moving items. The key is the item's row pointer, the same value that
    // OnCompareItems looks up.
    m_SortKeys.clear();
    for (int i = 0; i < GetItemCount(); ++i)
        m_SortKeys.emplace(static_cast<LPARAM>(CListCtrl::GetItemData(i)), GetItemText(i, iColumn));
    CBCGListCtrl::Sort(iColumn, bAscending);
    // The map is emptied because its keys are row pointers, which mean nothing once their rows are
    // freed.
    m_SortKeys.clear();
}

int CXListCtrl::OnCompareItems(LPARAM lParam1, LPARAM lParam2, int)
{
    // Rows without a key sort after all others.
    const auto first = m_SortKeys.find(lParam1);
    const auto second = m_SortKeys.find(lParam2);
    // Only the first missing gives 1, only the second gives -1, and both missing give 0, which
    // keeps the order consistent in both directions.
    if (first == m_SortKeys.end() || second == m_SortKeys.end())
        return (first == m_SortKeys.end() ? 1 : 0) - (second == m_SortKeys.end() ? 1 : 0);
    return XListCompareCellTexts(first->second, second->second);
}

HWND CXListCtrl::NotifyTarget() const
{
    // The window's parent comes first, and the MFC owner stands in when there is none. The result
    // is null when neither is a live window, so callers must check it before sending.
    HWND hTarget = ::GetParent(m_hWnd);
    if (hTarget == nullptr)
        hTarget = GetOwner()->GetSafeHwnd();
    return ::IsWindow(hTarget) ? hTarget : nullptr;
}
