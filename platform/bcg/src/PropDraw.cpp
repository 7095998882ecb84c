/*
 * Paints the three parts of a property row: the name, the value text and the expand box. Each
 * method gets its rectangle from the caller and needs the item to be in a list, whose fonts it
 * uses. The old font is put back before returning, while the text colour and background mode stay
 * changed.
 */
#include "BCGGlobals.h"
#include "BCGPropList.h"

namespace {

const int kTextMargin = 3;
const UINT kTextFormat = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
// The side of the +/- box.
const int kExpandBoxSize = 9;

}  // namespace

void CBCGProp::OnDrawName(CDC* pDC, CRect rect)
{
    // Disabled wins over selected, and the highlight colour needs the list to have the focus.
    COLORREF colour = globalData.clrWindowText;
    if (!m_bEnabled)
        colour = globalData.clrGrayedText;
    else if (IsSelected() && m_pWndList->m_bFocused)
        colour = globalData.clrTextHilite;
    pDC->SetTextColor(colour);
    pDC->SetBkMode(TRANSPARENT);
    const HGDIOBJ hOldFont = pDC->SelectObject(m_bGroup ? m_pWndList->GetBoldFont() : m_pWndList->GetListFont());
    rect.left += kTextMargin;
    pDC->DrawText(m_strName, rect, kTextFormat);
    pDC->SelectObject(hOldFont);
}

void CBCGProp::OnDrawValue(CDC* pDC, CRect rect)
{
    pDC->SetTextColor(m_bEnabled ? globalData.clrWindowText : globalData.clrGrayedText);
    pDC->SetBkMode(TRANSPARENT);
    const HGDIOBJ hOldFont = pDC->SelectObject(m_pWndList->GetListFont());
    rect.left += kTextMargin;
    pDC->DrawText(FormatProperty(), rect, kTextFormat);
    pDC->SelectObject(hOldFont);
}

void CBCGProp::OnDrawExpandBox(CDC* pDC, CRect rectExpand)
{
    CRect box(CPoint(rectExpand.CenterPoint().x - kExpandBoxSize / 2, rectExpand.CenterPoint().y - kExpandBoxSize / 2),
              CSize(kExpandBoxSize, kExpandBoxSize));
    pDC->FillSolidRect(box, globalData.clrWindow);
    pDC->Draw3dRect(box, globalData.clrBtnShadow, globalData.clrBtnShadow);
    const CPoint centre = box.CenterPoint();
    // The line is 9 - 4 = 5 pixels long with 2 pixels free at each end. It alone is the minus; a
    // collapsed group gets the upright stroke that makes it a plus.
    pDC->FillSolidRect(box.left + 2, centre.y, kExpandBoxSize - 4, 1, globalData.clrWindowText);
    if (!m_bExpanded)
        pDC->FillSolidRect(centre.x, box.top + 2, 1, kExpandBoxSize - 4, globalData.clrWindowText);
}
