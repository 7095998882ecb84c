/*
 * Holds a plain button's command, style, text and image index, and gives the size and drawing that
 * derived buttons override.
 */
#include "BCGToolbarButton.h"

#include "BCGGlobals.h"
#include "BCGToolBarImages.h"
#include "BarColours.h"

IMPLEMENT_DYNCREATE(CBCGToolbarButton, CObject)

namespace {
const int kSeparatorWidth = 8;
}

void BCGFillFramed(CDC* pDC, const CRect& rect, COLORREF clrFill, COLORREF clrBorder)
{
    pDC->FillSolidRect(rect, clrFill);
    pDC->Draw3dRect(rect, clrBorder, clrBorder);
}

CBCGToolbarButton::CBCGToolbarButton(UINT uiID, int iImage, LPCSTR lpszText)
    : m_nID(uiID), m_strText(lpszText != nullptr ? lpszText : ""), m_iImage(iImage)
{
}

// The rectangle is left out, because it comes from the layout of the bar that receives the copy.
void CBCGToolbarButton::CopyFrom(const CBCGToolbarButton& src)
{
    m_nID = src.m_nID;
    m_nStyle = src.m_nStyle;
    m_strText = src.m_strText;
    m_iImage = src.m_iImage;
}

SIZE CBCGToolbarButton::OnCalculateSize(CDC*, const CSize& sizeDefault, BOOL bHorz)
{
    if (!IsSeparator())
        return sizeDefault;
    return bHorz ? CSize(kSeparatorWidth, sizeDefault.cy) : CSize(sizeDefault.cx, kSeparatorWidth);
}

void CBCGToolbarButton::OnDraw(CDC* pDC, const CRect& rect, CBCGToolBarImages* pImages, BOOL bHorz, BOOL bHighlight)
{
    if (IsSeparator()) {
        CRect line = rect;
        // Two pixels wide, one dark and one light, which looks like a groove.
        if (bHorz)
            line = CRect(rect.CenterPoint().x - 1, rect.top + 3, rect.CenterPoint().x + 1, rect.bottom - 3);
        else
            line = CRect(rect.left + 3, rect.CenterPoint().y - 1, rect.right - 3, rect.CenterPoint().y + 1);
        pDC->Draw3dRect(line, globalData.clrBarShadow, globalData.clrBarHilite);
        return;
    }
    const BOOL bPressed = (m_nStyle & TBBS_PRESSED) != 0;
    // Only one state is shown: pressed goes before highlighted, and highlighted before checked.
    if (bPressed)
        BCGFillFramed(pDC, rect, kBarPressedFill, kBarHotBorder);
    else if (bHighlight)
        BCGFillFramed(pDC, rect, kBarHotFill, kBarHotBorder);
    else if (m_nStyle & TBBS_CHECKED)
        BCGFillFramed(pDC, rect, kBarCheckedFill, kBarHotBorder);
    if (pImages == nullptr)
        return;
    const CSize image = pImages->GetImageSize();
    // The image moves right and down by a pixel while pressed. Otherwise it is centred: 16 pixels
    // in a button 23 wide start 3 from the left.
    const int nShift = bPressed ? 1 : 0;
    pImages->Draw(pDC, rect.left + (rect.Width() - image.cx) / 2 + nShift,
                  rect.top + (rect.Height() - image.cy) / 2 + nShift, m_iImage, IsDisabled());
}
