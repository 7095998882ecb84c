/*
 * Paints bars, menus, header controls and task panes in the program's own colours on top of the
 * library's VS2005 look, and hands out colours, brushes, caption settings and a font. A drawing
 * override either lends its colours to the library's fields and calls the base class, or paints
 * the part itself. A colour equal to KOR_COLOR_UNSET leaves the library's choice in place, while
 * Resolve turns KOR_COLOR_SYSTEM into a real system colour. Brushes and fonts are made on first
 * request and kept by the manager. SaveTasksPaneFace must run before the task pane background can
 * restore the face colours, and LoadImages before group pictures appear.
 */
#include "KORVisualManager.h"

#include "KORFontTool.h"

#include <algorithm>
#include <iterator>

// SetDefaultManager gets only the runtime class, so the library needs this dynamic creation
// support to build the manager itself.
IMPLEMENT_DYNCREATE(CKORVisualManager, CBCGVisualManagerVS2005)

namespace {

bool IsSet(COLORREF colour)
{
    return colour != KOR_COLOR_UNSET;
}

// Swaps a colour in for the duration of a scope.
class ScopedColour
{
public:
    // The old colour is saved even when the replacement is unset, so the destructor can restore
    // without a condition. The target is held by reference and must outlive the scope.
    ScopedColour(COLORREF& target, COLORREF replacement) : m_target(target), m_saved(target)
    {
        if (IsSet(replacement))
            m_target = replacement;
    }
    ~ScopedColour() { m_target = m_saved; }
    // A copy would restore the colour a second time, possibly after someone else had changed it.
    ScopedColour(const ScopedColour&) = delete;
    ScopedColour& operator=(const ScopedColour&) = delete;

private:
    COLORREF& m_target;
    COLORREF m_saved;
};

// Picks the index into the edit colour and brush arrays from the window's current style. A null or
// destroyed window counts as normal. The ES_READONLY bit has this meaning only for edit controls.
int EditState(HWND hWnd)
{
    if (!::IsWindow(hWnd))
        return KOR_EDIT_NORMAL;
    DWORD style = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    // Disabled is tested first, so an edit that is both disabled and read-only gets the disabled
    // colours.
    if (style & WS_DISABLED)
        return KOR_EDIT_DISABLED;
    if (style & ES_READONLY)
        return KOR_EDIT_READONLY;
    return KOR_EDIT_NORMAL;
}

// Both tables are indexed by the KOR_EDIT_ values that EditState returns, so their order must
// follow those constants.
const int g_editBackSysColors[3] = {COLOR_WINDOW, COLOR_BTNFACE, COLOR_BTNFACE};
const int g_editTextSysColors[3] = {COLOR_WINDOWTEXT, COLOR_GRAYTEXT, COLOR_WINDOWTEXT};

}  // namespace

CKORVisualManager::CKORVisualManager()
    : m_nSmallIconWidth(::GetSystemMetrics(SM_CXSMICON)), m_nSmallIconHeight(::GetSystemMetrics(SM_CXSMICON))
{
}

CKORVisualManager::~CKORVisualManager() = default;

// Returns the active manager when it already is of this class. Otherwise, with another manager or
// none, it makes this class the default and fetches the new instance, which is why the second cast
// needs no check.
CKORVisualManager* CKORVisualManager::GetInstance()
{
    auto* pManager = dynamic_cast<CKORVisualManager*>(CBCGVisualManager::GetInstance());
    if (pManager == nullptr) {
        CBCGVisualManager::SetDefaultManager(RUNTIME_CLASS(CKORVisualManager));
        pManager = static_cast<CKORVisualManager*>(CBCGVisualManager::GetInstance());
    }
    return pManager;
}

// Works on the stored colour by reference: the first call overwrites the system marker with the
// actual colour, and later calls return that stored value without asking Windows again.
COLORREF CKORVisualManager::Resolve(COLORREF& colour, int nSysColor)
{
    if (colour == KOR_COLOR_SYSTEM)
        colour = ::GetSysColor(nSysColor);
    return colour;
}

// COLORREF keeps red in the lowest byte, GDI+ keeps blue there, so the bytes are reordered and the
// alpha set to opaque. RGB(255, 128, 0) is 0x000080FF as a COLORREF and becomes 0xFFFF8000.
Gdiplus::ARGB CKORVisualManager::ToArgb(COLORREF colour)
{
    return 0xFF000000 | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

void CKORVisualManager::OnFillBarBackground(CDC* pDC, CBCGControlBar* pBar, CRect rectClient, CRect rectClip,
                                            BOOL bNCArea)
{
    // The library derives its popup menu bar from its toolbar, so this test must come before the
    // toolbar test or menus would get toolbar colours.
    if (pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CBCGPopupMenuBar))) {
        ScopedColour dark(m_clrMenuGradientDark, m_clrPopupMenu1);
        ScopedColour light(m_clrMenuGradientLight, m_clrPopupMenu2);
        CBCGVisualManagerVS2005::OnFillBarBackground(pDC, pBar, rectClient, rectClip, bNCArea);
    } else if (pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CBCGToolBar))) {
        ScopedColour dark(m_clrToolBarGradientDark, m_clrToolBarGradient1);
        ScopedColour light(m_clrToolBarGradientLight, m_clrToolBarGradient2);
        ScopedColour vertDark(m_clrToolBarGradientVertDark, m_clrToolBarSecond1);
        ScopedColour vertLight(m_clrToolBarGradientVertLight, m_clrToolBarSecond2);
        CBCGVisualManagerVS2005::OnFillBarBackground(pDC, pBar, rectClient, rectClip, bNCArea);
    } else {
        CBCGVisualManagerVS2005::OnFillBarBackground(pDC, pBar, rectClient, rectClip, bNCArea);
    }
}

void CKORVisualManager::OnFillHeaderCtrlBackground(CBCGHeaderCtrl* pCtrl, CDC* pDC, CRect rect)
{
    if (IsSet(m_clrHeaderBack))
        pDC->FillSolidRect(rect, m_clrHeaderBack);
    else
        CBCGVisualManagerVS2005::OnFillHeaderCtrlBackground(pCtrl, pDC, rect);
}

void CKORVisualManager::OnDrawHeaderCtrlBorder(CBCGHeaderCtrl* pCtrl, CDC* pDC, CRect& rect, BOOL bIsPressed,
                                               BOOL bIsHighlighted)
{
    // With an own header colour the call goes past the direct base class to CBCGVisualManager, so
    // the VS2005 border is used only together with the VS2005 background.
    if (IsSet(m_clrHeaderBack))
        CBCGVisualManager::OnDrawHeaderCtrlBorder(pCtrl, pDC, rect, bIsPressed, bIsHighlighted);
    else
        CBCGVisualManagerVS2005::OnDrawHeaderCtrlBorder(pCtrl, pDC, rect, bIsPressed, bIsHighlighted);
}

// Keeps the brush as a LOGBRUSH description, not as a handle, so it can be rebuilt after the
// global brush has been deleted or replaced.
void CKORVisualManager::SaveTasksPaneFace()
{
    globalData.brBarFace.GetLogBrush(&m_savedFaceBrush);
    m_savedFaceColours[0] = globalData.clrBarFace;
    m_savedFaceColours[1] = globalData.clrBarShadow;
    m_savedFaceColours[2] = globalData.clrBarHilite;
    m_bFaceSaved = true;
}

void CKORVisualManager::OnFillTasksPaneBackground(CDC* pDC, CRect rectWorkArea)
{
    // Without a saved face the LOGBRUSH holds nothing usable, hence the second condition. The old
    // brush is deleted first because the CBrush must be empty before it can take a new handle.
    if (IsSet(m_clrTaskPaneFace) && m_bFaceSaved) {
        globalData.brBarFace.DeleteObject();
        globalData.brBarFace.CreateBrushIndirect(&m_savedFaceBrush);
        globalData.clrBarFace = m_savedFaceColours[0];
        globalData.clrBarShadow = m_savedFaceColours[1];
        globalData.clrBarHilite = m_savedFaceColours[2];
    }
    // These assignments last beyond the call, unlike a ScopedColour; an unset colour leaves the
    // library's field as it was.
    if (IsSet(m_clrTaskPaneGradient1))
        m_clrTaskPaneGradientDark = m_clrTaskPaneGradient1;
    if (IsSet(m_clrTaskPaneGradient2))
        m_clrTaskPaneGradientLight = m_clrTaskPaneGradient2;
    CBCGVisualManagerVS2005::OnFillTasksPaneBackground(pDC, rectWorkArea);
}

// Places a 16 by 16 picture so that its centre lies as far from the right edge as from the bottom
// edge, about half the caption height. With a height of 20, half is 10 and the picture starts 18
// pixels from the right and bottom, ending 2 pixels before them.
void CKORVisualManager::DrawGroupImage(CDC* pDC, CBCGTasksGroup* pGroup, BOOL bIsHighlighted, const CRect& caption)
{
    const int half = (caption.Height() + 1) / 2;
    CPoint pt(std::max<int>(caption.left, caption.right - half - 8),
              std::max<int>(caption.top, caption.bottom - half - 8));
    // The picture is left out instead of being cut off: a caption 15 pixels high pins it to the
    // top edge, and 16 pixels then reach below the bottom.
    if (pt.x + 16 > caption.right || pt.y + 16 > caption.bottom || m_Images.GetSafeHandle() == nullptr)
        return;
    int image = pGroup->m_bIsCollapsed ? (bIsHighlighted ? m_nImageCollapsedHot : m_nImageCollapsed)
                                       : (bIsHighlighted ? m_nImageExpandedHot : m_nImageExpanded);
    m_Images.Draw(pDC, image, pt, ILD_TRANSPARENT);
}

void CKORVisualManager::OnDrawTasksGroupCaption(CDC* pDC, CBCGTasksGroup* pGroup, BOOL bIsHighlighted,
                                                BOOL bUsePressedColor, BOOL bCanCollapse)
{
    // Style 0 without own captions is the library's drawing, style 0 with own captions the
    // gradient below, style 1 a solid bar. With other styles no caption is drawn.
    if (m_nGroupCaptionStyle == 0 && !m_bOwnGroupCaption) {
        CBCGVisualManagerVS2005::OnDrawTasksGroupCaption(pDC, pGroup, bIsHighlighted, bUsePressedColor, bCanCollapse);
        return;
    }
    if (m_nGroupCaptionStyle != 0 && m_nGroupCaptionStyle != 1)
        return;
    const CRect& caption = pGroup->m_rect;
    // Stays in force until the method returns, so it covers the caption text of both styles.
    ScopedColour text(globalData.clrBarText, m_clrGroupCaptionText);
    if (IsSet(m_clrGroupNormal1))
        m_clrTaskPaneGroupCaptionDark = m_clrGroupNormal1;
    if (IsSet(m_clrGroupNormal2))
        m_clrTaskPaneGroupCaptionLight = m_clrGroupNormal2;

    if (m_nGroupCaptionStyle == 1) {
        COLORREF solid = pGroup->m_bIsSpecial
                             ? (IsSet(m_clrGroupSpecial1) ? m_clrGroupSpecial1 : m_clrTaskPaneGroupCaptionSpecDark)
                             : m_clrTaskPaneGroupCaptionDark;
        pDC->FillSolidRect(caption, solid);
        DrawGroupCaptionText(pDC, pGroup, bIsHighlighted, pGroup->m_hIcon != nullptr ? 16 : 0);
        if (bCanCollapse && !pGroup->m_strName.IsEmpty()) {
            if (m_bOwnGroupCaption) {
                DrawGroupImage(pDC, pGroup, bIsHighlighted, caption);
            } else {
                // A square as wide as the caption is high, at its right end; for a height of 20
                // the deflated box measures 14 by 14.
                CRect box(caption.right - caption.Height(), caption.top, caption.right, caption.bottom);
                box.DeflateRect(3, 3);
                if (bIsHighlighted)
                    pDC->Draw3dRect(box, GetWindowColor(), globalData.clrBarShadow);
                DrawExpandChevron(pDC, box, pGroup->m_bIsCollapsed,
                                  GetTasksGroupCaptionTextColor(pGroup, bIsHighlighted));
            }
        }
        return;
    }

    // The clip is needed for the gradient only; restoring the DC afterwards lets text and picture
    // draw without it.
    const int saved = pDC->SaveDC();
    // Outlines the caption with its top left corner stepped off to look round; the other three
    // corners stay square. The region is combined with the existing clip, and Windows copies it,
    // so it can be deleted at once.
    POINT corner[7] = {{caption.left, caption.bottom},      {caption.left, caption.top + 4},
                       {caption.left + 1, caption.top + 2}, {caption.left + 2, caption.top + 1},
                       {caption.left + 4, caption.top},     {caption.right, caption.top},
                       {caption.right, caption.bottom}};
    HRGN hClip = ::CreatePolygonRgn(corner, std::size(corner), WINDING);
    ::ExtSelectClipRgn(pDC->m_hDC, hClip, RGN_AND);
    ::DeleteObject(hClip);
    // Special groups take the interior colours here, not m_clrGroupSpecial1 as in the solid style.
    if (pGroup->m_bIsSpecial)
        BCGFillGradient(
            pDC, caption, IsSet(m_clrSpecialInterior2) ? m_clrSpecialInterior2 : m_clrTaskPaneGroupCaptionSpecLight,
            IsSet(m_clrSpecialInterior1) ? m_clrSpecialInterior1 : m_clrTaskPaneGroupCaptionSpecDark, FALSE);
    else
        BCGFillGradient(pDC, caption, m_clrTaskPaneGroupCaptionLight, m_clrTaskPaneGroupCaptionDark, FALSE);
    pDC->RestoreDC(saved);
    DrawGroupCaptionText(pDC, pGroup, bIsHighlighted, 0);
    if (bCanCollapse && !pGroup->m_strName.IsEmpty())
        DrawGroupImage(pDC, pGroup, bIsHighlighted, caption);
}

void CKORVisualManager::OnFillTasksGroupInterior(CDC* pDC, CRect rect, BOOL bSpecial)
{
    // The colours are written to the interior and to the special caption fields alike, and stay
    // there for later drawing.
    if (IsSet(m_clrSpecialInterior1)) {
        m_clrTaskPaneGroupAreaSpecDark = m_clrSpecialInterior1;
        m_clrTaskPaneGroupCaptionSpecDark = m_clrSpecialInterior1;
    }
    if (IsSet(m_clrSpecialInterior2)) {
        m_clrTaskPaneGroupAreaSpecLight = m_clrSpecialInterior2;
        m_clrTaskPaneGroupCaptionSpecLight = m_clrSpecialInterior2;
    }
    CBCGVisualManagerVS2005::OnFillTasksGroupInterior(pDC, rect, bSpecial);
}

void CKORVisualManager::OnDrawTasksGroupAreaBorder(CDC* pDC, CRect rect, BOOL bSpecial, BOOL bNoTitle)
{
    // A negative width means the library's border, and 0 means no border.
    if (m_nGroupBorderWidth < 0) {
        CBCGVisualManagerVS2005::OnDrawTasksGroupAreaBorder(pDC, rect, bSpecial, bNoTitle);
        return;
    }
    COLORREF topLeft = bSpecial ? m_clrGroupSpecial2 : m_clrGroupNormal2;
    COLORREF bottomRight = bSpecial ? m_clrGroupSpecial1 : m_clrGroupNormal1;
    if (!IsSet(topLeft))
        topLeft = m_clrTaskPaneGroupBorder;
    if (!IsSet(bottomRight))
        bottomRight = m_clrTaskPaneGroupBorder;
    // The top edge is not moved, so each pass redraws the same top line: a width of 3 gives three
    // lines left, right and below, but one above.
    for (int i = 0; i < m_nGroupBorderWidth; ++i) {
        pDC->Draw3dRect(rect, topLeft, bottomRight);
        rect.left += 1;
        rect.right -= 1;
        rect.bottom -= 1;
    }
}

void CKORVisualManager::OnDrawTask(CDC* pDC, CBCGTask* pTask, CImageList* pIcons, BOOL bIsHighlighted, BOOL bIsSelected)
{
    ScopedColour text(globalData.clrBarText, m_clrTaskText);
    CBCGVisualManagerVS2005::OnDrawTask(pDC, pTask, pIcons, bIsHighlighted, bIsSelected);
}

COLORREF CKORVisualManager::GetWindowColor()
{
    return Resolve(m_clrWindow, COLOR_WINDOW);
}

COLORREF CKORVisualManager::GetGeneralColor(int nIndex)
{
    static const int sysColors[3] = {COLOR_BTNSHADOW, COLOR_WINDOW, COLOR_WINDOWTEXT};
    // An index outside 0 to 2 gives 0, which is black.
    return nIndex >= 0 && nIndex < 3 ? Resolve(m_clrGeneral[nIndex], sysColors[nIndex]) : 0;
}

COLORREF CKORVisualManager::GetEditBackColor(int nState)
{
    if (nState < 0 || nState > 2)
        return 0;
    return Resolve(m_clrEditBack[nState], g_editBackSysColors[nState]);
}

void CKORVisualManager::SetEditBackColor(int nState, COLORREF colour)
{
    if (nState < 0 || nState > 2)
        return;
    m_clrEditBack[nState] = colour;
    // Dropping the brush makes GetEditBrush build one in the new colour. A handle given out
    // earlier for this state is no longer valid after this.
    m_brEdit[nState].DeleteObject();
}

COLORREF CKORVisualManager::GetEditTextColor(HWND hWnd)
{
    int state = EditState(hWnd);
    return Resolve(m_clrEditText[state], g_editTextSysColors[state]);
}

COLORREF CKORVisualManager::GetEditBackColorFor(HWND hWnd)
{
    return GetEditBackColor(EditState(hWnd));
}

// One brush per state is created on demand and reused. It belongs to the manager, so callers must
// not delete it.
HBRUSH CKORVisualManager::GetEditBrush(HWND hWnd)
{
    int state = EditState(hWnd);
    if (m_brEdit[state].GetSafeHandle() == nullptr)
        m_brEdit[state].CreateSolidBrush(GetEditBackColor(state));
    return static_cast<HBRUSH>(m_brEdit[state].GetSafeHandle());
}

HBRUSH CKORVisualManager::GetPlainBackgroundBrush()
{
    if (m_brPlainBackground.GetSafeHandle() == nullptr) {
        const KorBackgroundStyle& style = m_BackgroundStyle;
        // A gradient cannot be held in a plain brush, so its first colour stands in for it; the
        // other fill modes get the button face colour.
        if (style.m_nFillMode == KOR_FILL_SOLID || style.m_nFillMode == KOR_FILL_GRADIENT) {
            Gdiplus::ARGB c = style.m_clrFirst;
            // Drops the alpha and reorders the bytes: 0xFF3366CC becomes RGB(0x33, 0x66, 0xCC).
            m_brPlainBackground.CreateSolidBrush(RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
        } else {
            m_brPlainBackground.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
        }
    }
    return static_cast<HBRUSH>(m_brPlainBackground.GetSafeHandle());
}

// Each call loads the bottom left dialog picture, measures it and frees it again. The result is 0
// when no picture is set or it cannot be loaded.
int CKORVisualManager::GetDialogBitmapHeight() const
{
    UINT nID = m_nCaptionImages[KOR_CAPTION_DIALOG][KOR_BOTTOM_LEFT];
    if (nID == 0)
        return 0;
    HBITMAP hBitmap = static_cast<HBITMAP>(
        ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nID), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (hBitmap == nullptr)
        return 0;
    BITMAP info = {};
    ::GetObjectA(hBitmap, sizeof(info), &info);
    ::DeleteObject(hBitmap);
    return info.bmHeight;
}

// The variant indexes the arrays unchecked and must be valid. The result is a copy, so later
// changes to the manager do not reach it.
KorCaptionParameters CKORVisualManager::GetCaptionParameters(int nVariant) const
{
    KorCaptionParameters parameters = {};
    std::copy(std::begin(m_nCaptionImages[nVariant]), std::end(m_nCaptionImages[nVariant]), parameters.images);
    parameters.luminanceStep = m_dCaptionLuminanceStep[nVariant];
    parameters.bSkinnedFrame = m_bSkinnedFrame[nVariant];
    parameters.borderColour = m_clrBorder[nVariant];
    parameters.nBorderLines = m_nBorderLines[nVariant];
    return parameters;
}

// Created at the first request for each variant and owned by the manager; callers must not delete
// it.
CFont* CKORVisualManager::GetCaptionFont(int nVariant)
{
    if (m_pCaptionFont[nVariant] == nullptr)
        CKORFontTool::ForApplication().CreateFont(12, &m_pCaptionFont[nVariant], FW_BOLD);
    return m_pCaptionFont[nVariant].get();
}

// Draws the frame lines when the variant has a skinned frame, then calls the hook in either case.
// The hook's answer is the result, or true without a hook.
bool CKORVisualManager::DrawBorderLines(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect, int nVariant)
{
    if (m_bSkinnedFrame[nVariant]) {
        const int n = m_nBorderLines[nVariant];
        Gdiplus::Pen pen(Gdiplus::Color(ToArgb(m_clrBorder[nVariant])), 1.0f);
        const int width = rect.Width, height = rect.Height;
        for (int i = 0; i < n; ++i) {
            // Coordinates count from 0, using only the size of the rectangle. With a width of 100
            // and 2 lines, the right side gets x 98 and 99, the left side 0 and 1.
            graphics.DrawLine(&pen, width - n + i, 0, width - n + i, height - 1);
            graphics.DrawLine(&pen, i, 0, i, height - 1);
        }
        // The bottom lines are drawn only for dialogs that have no bottom left picture.
        if (nVariant == KOR_CAPTION_DIALOG && m_nCaptionImages[KOR_CAPTION_DIALOG][KOR_BOTTOM_LEFT] == 0) {
            for (int i = 0; i < n; ++i)
                graphics.DrawLine(&pen, 0, height - n + i, width - 1, height - n + i);
        }
    }
    return m_pfnBorderHook != nullptr ? m_pfnBorderHook(m_pHookData, graphics, rect) : true;
}

void CKORVisualManager::LoadImages()
{
    // Emptying the list first allows repeated calls, since Create needs an object without an image
    // list.
    m_Images.DeleteImageList();
    HDC hDC = ::GetDC(nullptr);
    // NUMCOLORS is -1 on devices with more than 8 bits per pixel; others get a 16-colour list.
    const bool trueColour = ::GetDeviceCaps(hDC, NUMCOLORS) == -1;
    ::ReleaseDC(nullptr, hDC);
    m_Images.Create(16, 16, (trueColour ? ILC_COLOR32 : ILC_COLOR4) | ILC_MASK, 4, 4);
    CBitmap bitmap;
    // Magenta pixels become the mask, which ILD_TRANSPARENT in DrawGroupImage leaves unpainted.
    if (bitmap.LoadBitmap(28008))
        m_Images.Add(&bitmap, RGB(255, 0, 255));
}
