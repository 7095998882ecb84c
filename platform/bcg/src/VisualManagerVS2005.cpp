// The VS2005 visual manager: gradient bars, headers and tasks pane.
#include "BCGGlobals.h"
#include "BCGVisualManager.h"

// Paints bars, header borders and the tasks pane with gradients and lines from a fixed palette
// that the constructor sets, in place of the root manager's flat faces. It takes effect when its
// runtime class is made the default manager. Whatever it does not override, such as the header
// background and the task rows, keeps the root drawing. Captions still use the root's text and
// chevron helpers, so their layout stays the same and only the fill differs.
IMPLEMENT_DYNCREATE(CBCGVisualManagerVS2005, CBCGVisualManager)

CBCGVisualManagerVS2005::CBCGVisualManagerVS2005()
    : m_clrBarGradientDark(RGB(213, 209, 195)),
      m_clrBarGradientLight(RGB(250, 249, 245)),
      m_clrToolBarGradientDark(RGB(220, 218, 206)),
      m_clrToolBarGradientLight(RGB(250, 250, 248)),
      m_clrToolBarGradientVertDark(RGB(232, 230, 220)),
      m_clrToolBarGradientVertLight(RGB(252, 252, 250)),
      m_clrMenuGradientDark(RGB(238, 237, 229)),
      m_clrMenuGradientLight(RGB(253, 253, 252)),
      m_clrTaskPaneGradientDark(RGB(239, 239, 232)),
      m_clrTaskPaneGradientLight(RGB(255, 255, 255)),
      m_clrTaskPaneGroupCaptionDark(RGB(205, 203, 190)),
      m_clrTaskPaneGroupCaptionLight(RGB(245, 244, 238)),
      m_clrTaskPaneGroupCaptionSpecDark(RGB(72, 100, 163)),
      m_clrTaskPaneGroupCaptionSpecLight(RGB(118, 147, 206)),
      m_clrTaskPaneGroupAreaLight(RGB(255, 255, 255)),
      m_clrTaskPaneGroupAreaDark(RGB(246, 245, 240)),
      m_clrTaskPaneGroupAreaSpecLight(RGB(255, 255, 255)),
      m_clrTaskPaneGroupAreaSpecDark(RGB(230, 236, 248)),
      m_clrTaskPaneGroupBorder(RGB(205, 203, 190))
{
}

void CBCGVisualManagerVS2005::OnFillBarBackground(CDC* pDC, CBCGControlBar* pBar, CRect rectClient, CRect, BOOL)
{
    // The menu test comes first, so a bar that matched both classes would get the menu colours. A
    // null bar fails both tests and gets the general bar gradient.
    if (pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CBCGPopupMenuBar))) {
        BCGFillGradient(pDC, rectClient, m_clrMenuGradientLight, m_clrMenuGradientDark, TRUE);
    } else if (pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CBCGToolBar))) {
        // Vertical toolbars have their own, paler colour pair, and the gradient's direction flag
        // changes with the orientation.
        if (pBar->IsHorizontal())
            BCGFillGradient(pDC, rectClient, m_clrToolBarGradientLight, m_clrToolBarGradientDark, FALSE);
        else
            BCGFillGradient(pDC, rectClient, m_clrToolBarGradientVertLight, m_clrToolBarGradientVertDark, TRUE);
    } else {
        BCGFillGradient(pDC, rectClient, m_clrBarGradientLight, m_clrBarGradientDark, FALSE);
    }
}

void CBCGVisualManagerVS2005::OnDrawHeaderCtrlBorder(CBCGHeaderCtrl*, CDC* pDC, CRect& rect, BOOL bIsPressed,
                                                     BOOL bIsHighlighted)
{
    // Pressed and highlighted headers look alike here, unlike in the root manager, which ignores
    // highlighting.
    COLORREF clr = bIsPressed || bIsHighlighted ? m_clrTaskPaneGroupCaptionSpecDark : globalData.clrBarShadow;
    CPen pen(PS_SOLID, 1, clr);
    CPen* pOld = pDC->SelectObject(&pen);
    // The divider stops short of both ends: since LineTo omits its end point, a header from 0 to
    // 20 gets rows 2 to 17, leaving two pixels free above and below.
    pDC->MoveTo(rect.right - 1, rect.top + 2);
    pDC->LineTo(rect.right - 1, rect.bottom - 2);
    // The bottom line runs the full width, so neighbouring headers join into one continuous rule.
    pDC->MoveTo(rect.left, rect.bottom - 1);
    pDC->LineTo(rect.right, rect.bottom - 1);
    // Deselects the local pen, which is destroyed on return.
    pDC->SelectObject(pOld);
}

void CBCGVisualManagerVS2005::OnFillTasksPaneBackground(CDC* pDC, CRect rectWorkArea)
{
    BCGFillGradient(pDC, rectWorkArea, m_clrTaskPaneGradientLight, m_clrTaskPaneGradientDark, FALSE);
}

void CBCGVisualManagerVS2005::OnDrawTasksGroupCaption(CDC* pDC, CBCGTasksGroup* pGroup, BOOL bIsHighlighted, BOOL,
                                                      BOOL bCanCollapse)
{
    const CRect& caption = pGroup->m_rect;
    // Special groups run from dark to light, ordinary ones from light to dark.
    if (pGroup->m_bIsSpecial)
        BCGFillGradient(pDC, caption, m_clrTaskPaneGroupCaptionSpecDark, m_clrTaskPaneGroupCaptionSpecLight, TRUE);
    else
        BCGFillGradient(pDC, caption, m_clrTaskPaneGroupCaptionLight, m_clrTaskPaneGroupCaptionDark, TRUE);
    // Text and chevron must follow the gradient, which would otherwise cover them.
    DrawGroupCaptionText(pDC, pGroup, bIsHighlighted, 0);
    if (bCanCollapse && !pGroup->m_strName.IsEmpty()) {
        // Must match the square that DrawGroupCaptionText reserves at the right, or the chevron
        // would overlap the name.
        CRect box(caption.right - caption.Height(), caption.top, caption.right, caption.bottom);
        DrawExpandChevron(pDC, box, pGroup->m_bIsCollapsed, GetTasksGroupCaptionTextColor(pGroup, bIsHighlighted));
    }
}

void CBCGVisualManagerVS2005::OnFillTasksGroupInterior(CDC* pDC, CRect rect, BOOL bSpecial)
{
    if (bSpecial)
        BCGFillGradient(pDC, rect, m_clrTaskPaneGroupAreaSpecLight, m_clrTaskPaneGroupAreaSpecDark, TRUE);
    else
        BCGFillGradient(pDC, rect, m_clrTaskPaneGroupAreaLight, m_clrTaskPaneGroupAreaDark, TRUE);
}

void CBCGVisualManagerVS2005::OnDrawTasksGroupAreaBorder(CDC* pDC, CRect rect, BOOL bSpecial, BOOL)
{
    // Either way the border has the dark colour of the group's own caption gradient, since the
    // ordinary border colour is set to the same value as the ordinary dark caption colour.
    COLORREF clr = bSpecial ? m_clrTaskPaneGroupCaptionSpecDark : m_clrTaskPaneGroupBorder;
    pDC->Draw3dRect(rect, clr, clr);
}
