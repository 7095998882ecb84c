/*
 * Supplies the title grid's list, an edit item with a length limit, and the check items for
 * chapters and titles. The check items take their box from the same function for painting and for
 * clicks, so the visible box is the one that reacts. Changes and clicks are then sent to the page,
 * which reads the new state from the item it is given.
 */
#include "DvdGridItems.h"

#include "DvdGridCheckBox.h"
#include "DvdGridResource.h"

namespace {

// Tells the page of something that happened to the property.
void NotifyPage(CWnd* pPage, WPARAM code, const CBCGProp* pProp)
{
    // Sent rather than posted: the page has handled the message before this returns, so the item's
    // pointer is used while the item exists.
    if (pPage != nullptr && pPage->GetSafeHwnd() != nullptr)
        pPage->SendMessage(WM_DVDGRID_NOTIFY, code, reinterpret_cast<LPARAM>(pProp));
}

// The name is drawn beside the box.
CRect NameBesideBox(const CRect& nameCell, const CRect& box)
{
    return CRect(box.right + 1, nameCell.top, nameCell.right, nameCell.bottom);
}

}  // namespace

BEGIN_MESSAGE_MAP(CBCGPropListCustom, CBCGPropList)
    ON_WM_SIZE()
END_MESSAGE_MAP()

void CBCGPropListCustom::OnPropertyChanged(CBCGProp* pProp) const
{
    // The page hears of the change before the base class handles it.
    NotifyPage(m_pPage, DVDGRID_VALUE_CHANGED, pProp);
    CBCGPropList::OnPropertyChanged(pProp);
}

void CBCGPropListCustom::OnSize(UINT nType, int cx, int cy)
{
    CBCGPropList::OnSize(nType, cx, cy);
    // An open edit is closed without taking over its text before the rows are laid out anew.
    EndEditItem(FALSE);
    AdjustLayout();
}

CEditPropCustom::CEditPropCustom(const CString& strName, const COleVariant& varValue, int nMaxLength)
    : CBCGProp(strName, varValue), m_nMaxLength(nMaxLength)
{
}

BOOL CEditPropCustom::OnEdit(LPPOINT lptClick)
{
    if (!CBCGProp::OnEdit(lptClick))
        return FALSE;
    // The edit window exists only after the base class has opened it. A length of 0 or less sets
    // no limit, and the limit holds for typing, not for text set by the program.
    if (m_nMaxLength > 0 && m_pWndInPlace)
        m_pWndInPlace->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(m_nMaxLength));
    return TRUE;
}

CCheckBoxPropCustom::CCheckBoxPropCustom(const CString& strName, const CString& strValue, BOOL bChecked, CWnd* pPage)
    : CBCGProp(strName, COleVariant(strValue)), m_pPage(pPage), m_bChecked(static_cast<BYTE>(bChecked != FALSE))
{
}

void CCheckBoxPropCustom::SetChecked(BOOL bChecked)
{
    // Any nonzero value is stored as 1. The page is not notified, so it can call this from its own
    // handler without a new message.
    m_bChecked = static_cast<BYTE>(bChecked != FALSE);
    Redraw();
}

void CCheckBoxPropCustom::SetSpan(LONGLONG start, LONGLONG end)
{
    m_llStart = start;
    m_llEnd = end;
}

void CCheckBoxPropCustom::OnDrawName(CDC* pDC, CRect rect)
{
    const CRect box = DvdGridCheckBoxRect(rect);
    // A disabled chapter shows no box, but its name keeps the same indent.
    if (IsEnabled())
        DrawDvdGridCheckBox(pDC, box, m_bChecked);
    CBCGProp::OnDrawName(pDC, NameBesideBox(rect, box));
}

void CCheckBoxPropCustom::OnClickName(CPoint point)
{
    const CRect box = DvdGridCheckBoxRect(GetNameRect());
    if (IsEnabled() && box.PtInRect(point)) {
        m_bChecked = !m_bChecked;
        m_pWndList->InvalidateRect(box);
    }
    // Sent after the toggle, and also for a click beside the box or on a disabled item, where the
    // check mark stays as it was.
    NotifyPage(m_pPage, DVDGRID_CHAPTER_CLICKED, this);
}

BOOL CCheckBoxPropCustom::OnDblClick(CPoint)
{
    // The base class's handling of a double click is left out.
    return TRUE;
}

CCheckBoxGroupCustom::CCheckBoxGroupCustom(const CString& strName, CWnd* pPage) : CBCGProp(strName), m_pPage(pPage)
{
}

void CCheckBoxGroupCustom::SetChecked(BOOL bChecked)
{
    m_bChecked = static_cast<BYTE>(bChecked != FALSE);
    Redraw();
}

void CCheckBoxGroupCustom::SetSpan(LONGLONG start, LONGLONG end)
{
    m_llStart = start;
    m_llEnd = end;
}

void CCheckBoxGroupCustom::OnDrawName(CDC* pDC, CRect rect)
{
    const CRect box = DvdGridCheckBoxRect(rect);
    // Unlike a chapter's, a title's box is drawn even when the item is disabled, though a click
    // then does not toggle it.
    DrawDvdGridCheckBox(pDC, box, m_bChecked);
    CBCGProp::OnDrawName(pDC, NameBesideBox(rect, box));
}

void CCheckBoxGroupCustom::OnClickName(CPoint point)
{
    const CRect box = DvdGridCheckBoxRect(GetNameRect());
    if (IsEnabled() && box.PtInRect(point)) {
        m_bChecked = !m_bChecked;
        m_pWndList->InvalidateRect(box);
    }
    NotifyPage(m_pPage, DVDGRID_TITLE_CLICKED, this);
}

void CCheckBoxGroupCustom::OnRClickName(CPoint point)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_DVDGRID_MENU))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr || m_pPage == nullptr)
        return;
    // The click is in the list's client coordinates, while the menu is placed in screen
    // coordinates. The page owns the menu and so receives the chosen command.
    m_pWndList->ClientToScreen(&point);
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, m_pPage);
}
