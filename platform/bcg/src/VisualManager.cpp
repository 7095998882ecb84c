// The root visual manager: flat faces in the system colours.
#include "BCGGlobals.h"
#include "BCGVisualManager.h"

#include <algorithm>
#include <memory>

// Keeps the one drawing manager of the process and implements its plain look, with colours taken
// from globalData and the system highlight colour. The instance is made on first use from a
// runtime class that can be set beforehand, and it lives until the class is set again or the
// instance is destroyed. The painting methods draw straight into the given device context. Group
// captions are built in steps: fill, text, then chevron, and the text and chevron helpers also
// serve derived managers that change only the fill.
IMPLEMENT_DYNCREATE(CBCGVisualManager, CObject)

namespace {

// Null selects the root class when the instance is made.
CRuntimeClass* g_pDefaultManagerClass = nullptr;
std::unique_ptr<CBCGVisualManager> g_pInstance;

}  // namespace

// Replaces the current manager at once, so pointers obtained earlier from GetInstance dangle after
// this call.
void CBCGVisualManager::SetDefaultManager(CRuntimeClass* pRTI)
{
    g_pDefaultManagerClass = pRTI;
    // GetInstance creates only when there is no instance, so the old one has to go first or the
    // new class would have no effect.
    g_pInstance.reset();
    GetInstance();
}

CBCGVisualManager* CBCGVisualManager::GetInstance()
{
    if (g_pInstance == nullptr) {
        CRuntimeClass* pClass = g_pDefaultManagerClass != nullptr ? g_pDefaultManagerClass
                                                                  : RUNTIME_CLASS(CBCGVisualManager);
        // The cast is unchecked: the class must derive from CBCGVisualManager and support dynamic
        // creation.
        g_pInstance.reset(static_cast<CBCGVisualManager*>(pClass->CreateObject()));
    }
    return g_pInstance.get();
}

// The chosen class is kept, so a later GetInstance builds a new manager of the same kind.
void CBCGVisualManager::DestroyInstance()
{
    g_pInstance.reset();
}

void CBCGVisualManager::OnFillBarBackground(CDC* pDC, CBCGControlBar*, CRect rectClient, CRect, BOOL)
{
    pDC->FillRect(rectClient, &globalData.brBarFace);
}

void CBCGVisualManager::OnFillHeaderCtrlBackground(CBCGHeaderCtrl*, CDC* pDC, CRect rect)
{
    pDC->FillRect(rect, &globalData.brBarFace);
}

void CBCGVisualManager::OnDrawHeaderCtrlBorder(CBCGHeaderCtrl*, CDC* pDC, CRect& rect, BOOL bIsPressed, BOOL)
{
    // A pressed header gets shadow on all edges and looks flat; otherwise the light top-left and
    // dark bottom-right edges make it look raised.
    if (bIsPressed)
        pDC->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
    else
        pDC->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
}

void CBCGVisualManager::OnFillTasksPaneBackground(CDC* pDC, CRect rectWorkArea)
{
    pDC->FillSolidRect(rectWorkArea, globalData.clrWindow);
}

COLORREF CBCGVisualManager::GetTasksGroupCaptionTextColor(CBCGTasksGroup* pGroup, BOOL) const
{
    return pGroup->m_bIsSpecial ? globalData.clrWindow : globalData.clrBarText;
}

void CBCGVisualManager::DrawGroupCaptionText(CDC* pDC, CBCGTasksGroup* pGroup, BOOL bIsHighlighted,
                                             int nLeftExtra) const
{
    const CRect& caption = pGroup->m_rect;
    const CBCGTasksPane* pPane = pGroup->m_pPane;
    // An offset of -1 in the pane, or no pane at all, falls back to the manager's own offset; 0 is
    // a real setting.
    int horz = pPane != nullptr && pPane->m_nGroupCaptionHorzOffset != -1 ? pPane->m_nGroupCaptionHorzOffset
                                                                          : GetTasksPaneGroupCaptionHorzOffset();
    int vert = pPane != nullptr && pPane->m_nGroupCaptionVertOffset != -1 ? pPane->m_nGroupCaptionVertOffset
                                                                          : GetTasksPaneGroupCaptionVertOffset();
    CRect rectText = caption;
    // An icon's width takes the place of the horizontal offset rather than adding to it.
    rectText.left += (pGroup->m_hIcon != nullptr ? pGroup->m_sizeIcon.cx : horz) + nLeftExtra;
    rectText.top += vert;
    // Keeps a square as wide as the caption is high free for the chevron: a caption from 0 to 200
    // that is 25 high ends its text at 175. The maximum stops a very narrow caption from giving a
    // rectangle of negative width.
    rectText.right = std::max<LONG>(rectText.left, caption.right - caption.Height());
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF oldColor = pDC->SetTextColor(GetTasksGroupCaptionTextColor(pGroup, bIsHighlighted));
    pDC->DrawText(pGroup->m_strName, rectText, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
}

void CBCGVisualManager::DrawExpandChevron(CDC* pDC, const CRect& rect, BOOL bCollapsed, COLORREF clr)
{
    CPen pen(PS_SOLID, 1, clr);
    CPen* pOld = pDC->SelectObject(&pen);
    CPoint c = rect.CenterPoint();
    // Two stacked chevrons, pointing down when collapsed (the group opens downwards).
    for (int row = -3; row <= 1; row += 4) {
        // Each chevron is drawn twice, one pixel apart, to thicken it. With the centre at y = 10
        // the strokes start from 7 and 8, then from 11 and 12.
        for (int i = 0; i < 2; ++i) {
            int y = c.y + row + i;
            if (bCollapsed) {
                pDC->MoveTo(c.x - 3, y);
                pDC->LineTo(c.x, y + 3);
                // LineTo leaves out its end point, so aiming one step further makes the right arm
                // end at c.x + 3, level with the left one.
                pDC->LineTo(c.x + 4, y - 1);
            } else {
                pDC->MoveTo(c.x - 3, y + 3);
                pDC->LineTo(c.x, y);
                pDC->LineTo(c.x + 4, y + 4);
            }
        }
    }
    // The local pen must be out of the device context before it is destroyed.
    pDC->SelectObject(pOld);
}

void CBCGVisualManager::OnDrawTasksGroupCaption(CDC* pDC, CBCGTasksGroup* pGroup, BOOL bIsHighlighted, BOOL,
                                                BOOL bCanCollapse)
{
    const CRect& caption = pGroup->m_rect;
    pDC->FillSolidRect(caption, pGroup->m_bIsSpecial ? ::GetSysColor(COLOR_HIGHLIGHT) : globalData.clrBarFace);
    DrawGroupCaptionText(pDC, pGroup, bIsHighlighted, 0);
    if (bCanCollapse && !pGroup->m_strName.IsEmpty()) {
        // The same square that DrawGroupCaptionText leaves free of text.
        CRect box(caption.right - caption.Height(), caption.top, caption.right, caption.bottom);
        DrawExpandChevron(pDC, box, pGroup->m_bIsCollapsed, GetTasksGroupCaptionTextColor(pGroup, bIsHighlighted));
    }
}

void CBCGVisualManager::OnFillTasksGroupInterior(CDC* pDC, CRect rect, BOOL)
{
    pDC->FillSolidRect(rect, globalData.clrWindow);
}

void CBCGVisualManager::OnDrawTasksGroupAreaBorder(CDC* pDC, CRect rect, BOOL, BOOL)
{
    pDC->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
}

void CBCGVisualManager::OnDrawTask(CDC* pDC, CBCGTask* pTask, CImageList* pIcons, BOOL bIsHighlighted, BOOL)
{
    CRect rectText = pTask->m_rect;
    // A negative icon index means the task has no icon, and its text then starts at the left edge.
    if (pIcons != nullptr && pTask->m_nIcon >= 0) {
        IMAGEINFO info = {};
        pIcons->GetImageInfo(pTask->m_nIcon, &info);
        int cx = info.rcImage.right - info.rcImage.left;
        int cy = info.rcImage.bottom - info.rcImage.top;
        // Centres the icon vertically: 16 pixels in a row of 20 start 2 below the top.
        pIcons->Draw(pDC, pTask->m_nIcon, CPoint(rectText.left, rectText.top + (rectText.Height() - cy) / 2),
                     ILD_TRANSPARENT);
        rectText.left += cx + 5;
    }
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF oldColor = pDC->SetTextColor(pTask->m_bEnabled ? globalData.clrBarText : globalData.clrBarShadow);
    CFont underlined;
    CFont* pOldFont = nullptr;
    if (bIsHighlighted) {
        // Copies the font now selected in the device context, so the highlighted text differs only
        // by its underline.
        LOGFONT lf = {};
        ::GetObjectA(::GetCurrentObject(pDC->m_hDC, OBJ_FONT), sizeof(lf), &lf);
        lf.lfUnderline = TRUE;
        underlined.CreateFontIndirect(&lf);
        pOldFont = pDC->SelectObject(&underlined);
    }
    pDC->DrawText(pTask->m_strName, rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    // Puts the old font back before the underlined one goes out of scope; it is null when nothing
    // was selected.
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
}
