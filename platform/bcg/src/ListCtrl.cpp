/*
 * Sorts a list view by a clicked column and can tint that column. A header click goes through
 * Sort, which records column and direction, updates the header arrow and then has the items
 * compared through OnCompareItems. The tint is painted in two places: custom draw colours the
 * cells, and background erasing fills the column strip below the header.
 */
#include "BCGListCtrl.h"

IMPLEMENT_DYNAMIC(CBCGListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CBCGListCtrl, CListCtrl)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_SYSCOLORCHANGE()
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CBCGListCtrl::OnColumnClick)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CBCGListCtrl::OnCustomDraw)
END_MESSAGE_MAP()

CBCGListCtrl::CBCGListCtrl()
{
    InitColors();
}

// The header goes with the list, before the member object.
CBCGListCtrl::~CBCGListCtrl()
{
    DestroyWindow();
}

// The returned object may still have no window, when the list has none or has no header; callers
// test m_hWnd.
CBCGHeaderCtrl& CBCGListCtrl::GetHeaderCtrl()
{
    InitHeader();
    return m_wndHeader;
}

void CBCGListCtrl::InitHeader()
{
    // Subclassing must happen just once, so repeated calls do nothing; without a header the next
    // call tries again.
    if (m_wndHeader.m_hWnd != nullptr || m_hWnd == nullptr)
        return;
    auto hHeader = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (hHeader != nullptr)
        m_wndHeader.SubclassWindow(hHeader);
}

void CBCGListCtrl::InitColors()
{
    // The window colour, three per cent darker.
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    // Integer arithmetic for each channel: 255 becomes 255 * 97 / 100 = 247.
    m_clrSortedColumn = RGB(GetRValue(window) * 97 / 100, GetGValue(window) * 97 / 100, GetBValue(window) * 97 / 100);
}

void CBCGListCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    // A list attached to an existing window, as in a dialog, gets no WM_CREATE through this class,
    // so the header is hooked here.
    InitHeader();
}

int CBCGListCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CListCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitHeader();
    return 0;
}

void CBCGListCtrl::EnableMarkSortedColumn(BOOL bMark, BOOL bRedraw)
{
    m_bMarkSortedColumn = bMark;
    if (bRedraw && m_hWnd != nullptr)
        RedrawWindow();
}

// Records and shows the sort state without reordering any items; Sort does both.
void CBCGListCtrl::SetSortColumn(int iColumn, BOOL bAscending)
{
    m_iSortedColumn = iColumn;
    m_bAscending = bAscending;
    if (GetHeaderCtrl().m_hWnd != nullptr)
        m_wndHeader.SetSortColumn(iColumn, bAscending);
    if (m_bMarkSortedColumn && m_hWnd != nullptr)
        RedrawWindow();
}

void CBCGListCtrl::Sort(int iColumn, BOOL bAscending)
{
    // Must come before SortItems, because CompareProc reads the column and direction from the
    // fields.
    SetSortColumn(iColumn, bAscending);
    SortItems(&CBCGListCtrl::CompareProc, reinterpret_cast<DWORD_PTR>(this));
}

// The first two parameters are the items' own data values (lParam), not their indexes.
int CALLBACK CBCGListCtrl::CompareProc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    auto* pList = reinterpret_cast<CBCGListCtrl*>(lParamSort);
    const int result = pList->OnCompareItems(lParam1, lParam2, pList->m_iSortedColumn);
    return pList->m_bAscending ? result : -result;
}

// Treats all items as equal; a derived class overrides it to give a real order.
int CBCGListCtrl::OnCompareItems(LPARAM, LPARAM, int)
{
    return 0;
}

void CBCGListCtrl::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    const int iColumn = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
    // A second click on the sorted column reverses it, and another column starts ascending: clicks
    // on 2, 2, 1 give 2 ascending, 2 descending, 1 ascending, if 2 was not sorted before.
    Sort(iColumn, iColumn == m_iSortedColumn ? !m_bAscending : TRUE);
    *pResult = 0;
}

void CBCGListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pDraw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    switch (pDraw->nmcd.dwDrawStage) {
    // Each stage has to ask for the next one: without these two answers the cell stage never
    // arrives.
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT:
        *pResult = CDRF_NOTIFYSUBITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        // Set for every cell: the list view keeps a colour for the next cell.
        pDraw->clrTextBk = IsMarkedSortedColumn(pDraw->iSubItem) ? m_clrSortedColumn : GetTextBkColor();
        *pResult = CDRF_DODEFAULT;
        break;
    default:
        *pResult = CDRF_DODEFAULT;
        break;
    }
}

BOOL CBCGListCtrl::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(client, GetBkColor());
    CRect column;
    if (IsMarkedSortedColumn(m_iSortedColumn) && GetHeaderCtrl().m_hWnd != nullptr &&
        m_wndHeader.GetItemRect(m_iSortedColumn, &column)) {
        // The item rectangle is in header coordinates; mapping it to the list also accounts for
        // horizontal scrolling.
        m_wndHeader.MapWindowPoints(this, &column);
        // The strip runs from the header's lower edge to the bottom of the client area.
        column.top = column.bottom;
        column.bottom = client.bottom;
        pDC->FillSolidRect(column, m_clrSortedColumn);
    }
    return TRUE;
}

void CBCGListCtrl::OnSysColorChange()
{
    CListCtrl::OnSysColorChange();
    InitColors();
    Invalidate();
}
