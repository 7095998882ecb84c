/*
 * Gives the test list and test items their behaviour on top of the base class handlers. The check
 * box is not stored as a rectangle: drawing and clicking both compute it from the name cell with
 * CheckBoxOf, so the place that toggles is the place that is painted. A click changes the item's
 * flag and invalidates the box, and the next paint draws the new state.
 */
#include "PropTestItems.h"

#include <BCGGlobals.h>
#include <BCGMenuImages.h>

BEGIN_MESSAGE_MAP(CTestGrid, CBCGPropList)
    ON_WM_SIZE()
END_MESSAGE_MAP()

void CTestGrid::OnPropertyChanged(CBCGProp* pProp) const
{
    changed.push_back(pProp);
    CBCGPropList::OnPropertyChanged(pProp);
}

void CTestGrid::OnSize(UINT nType, int cx, int cy)
{
    CBCGPropList::OnSize(nType, cx, cy);
    // The edit ends before AdjustLayout places the rows, so no in-place window stays open over a
    // cell that moves.
    EndEditItem(FALSE);
    AdjustLayout();
}

BOOL CTestLimitedEdit::OnEdit(LPPOINT lptClick)
{
    if (!CBCGProp::OnEdit(lptClick))
        return FALSE;
    // The in-place window is there only after the base call, so the limit cannot be set earlier. A
    // length of zero or less sets no limit.
    if (m_nMaxLength > 0 && m_pWndInPlace)
        m_pWndInPlace->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(m_nMaxLength));
    return TRUE;
}

CRect CheckBoxOf(const CRect& nameCell)
{
    CRect box = nameCell;
    box.DeflateRect(1, 1);
    // A cell from (0, 0) to (100, 18) deflates to (1, 1)-(99, 17); its height of 16 then puts the
    // right edge at 17.
    box.right = box.left + box.Height();
    return box;
}

void DrawCheckBox(CDC* pDC, CRect box, bool checked)
{
    box.DeflateRect(1, 1);
    pDC->FillSolidRect(box, globalData.clrWindow);
    pDC->Draw3dRect(box, globalData.clrBtnShadow, globalData.clrBtnHilite);
    box.DeflateRect(1, 1);
    pDC->Draw3dRect(box, globalData.clrBtnDkShadow, globalData.clrBtnLight);
    if (checked)
        CBCGMenuImages::Draw(pDC, CBCGMenuImages::IdCheck, box);
}

void CTestCheckItem::OnDrawName(CDC* pDC, CRect rect)
{
    const CRect box = CheckBoxOf(rect);
    // A disabled item shows no box, but its name still starts to the right of the box's place.
    if (IsEnabled())
        DrawCheckBox(pDC, box, checked);
    CBCGProp::OnDrawName(pDC, CRect(box.right + 1, rect.top, rect.right, rect.bottom));
}

void ToggleOnBoxClick(const CBCGProp& item, CWnd* pList, CPoint point, bool& checked)
{
    const CRect box = CheckBoxOf(item.GetNameRect());
    if (item.IsEnabled() && box.PtInRect(point)) {
        checked = !checked;
        pList->InvalidateRect(box);
    }
}

void CTestCheckItem::OnClickName(CPoint point)
{
    ToggleOnBoxClick(*this, m_pWndList, point, checked);
    clicks.push_back(point);
}

BOOL CTestCheckItem::OnDblClick(CPoint)
{
    return TRUE;
}

void CTestCheckGroup::OnDrawName(CDC* pDC, CRect rect)
{
    const CRect box = CheckBoxOf(rect);
    DrawCheckBox(pDC, box, checked);
    CBCGProp::OnDrawName(pDC, CRect(box.right + 1, rect.top, rect.right, rect.bottom));
}

void CTestCheckGroup::OnClickName(CPoint point)
{
    ToggleOnBoxClick(*this, m_pWndList, point, checked);
    clicks.push_back(point);
}

void CTestCheckGroup::OnRClickName(CPoint point)
{
    m_pWndList->ClientToScreen(&point);
    rightClicksOnScreen.push_back(point);
}
