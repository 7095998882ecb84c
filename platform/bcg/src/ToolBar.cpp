/*
 * Runs a bar of command buttons in a single row: loading, layout, painting, mouse handling,
 * tooltips and command updates. CalcFixedLayout gives each button its rectangle, and painting, hit
 * testing and tooltips all rely on those rectangles, so a change to the buttons or borders has to
 * be followed by AdjustLayout. A click runs from OnLButtonDown to OnLButtonUp, which posts
 * WM_COMMAND to the owner window; in idle time the owner's handlers enable and check the buttons
 * through CToolCmdUI. Two objects are shared by all bars: the list of existing bars and the image
 * collection that is also used for menus.
 */
#include "BCGToolBar.h"

#include "BCGCommandManager.h"
#include "BCGGlobals.h"
#include "BCGVisualManager.h"
#include "ToolBarResource.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CBCGToolBar, CBCGControlBar)

BEGIN_MESSAGE_MAP(CBCGToolBar, CBCGControlBar)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CBCGToolBar::OnIdleUpdateCmdUI)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFFFFFF, &CBCGToolBar::OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFFFFFF, &CBCGToolBar::OnToolTipText)
END_MESSAGE_MAP()

const UINT BCGM_RESETTOOLBAR = ::RegisterWindowMessageA("BCGM_RESETTOOLBAR");

namespace {

const int kGripperWidth = 6;
// A plain button: its image and this margin.
const CSize kButtonMargin(7, 6);

// The bars that exist, for GetCommandButtons.
std::vector<CBCGToolBar*>& AllToolBars()
{
    // Built on the first call, so its use does not depend on the order in which static objects of
    // different source files are initialised.
    static std::vector<CBCGToolBar*> bars;
    return bars;
}

// Does nothing when the bar is not in the list, which lets both OnDestroy and the destructor call
// it.
void ForgetToolBar(CBCGToolBar* pBar)
{
    auto& bars = AllToolBars();
    bars.erase(std::remove(bars.begin(), bars.end(), pBar), bars.end());
}

// The collection behind GetImages, filled by AddToolBarForImageCollection. A bar draws its own
// buttons from m_ImagesLocked instead.
CBCGToolBarImages& ImageCollection()
{
    static CBCGToolBarImages images;
    return images;
}

// Enables and checks one button of a bar.
class CToolCmdUI : public CCmdUI
{
public:
    CToolCmdUI(CBCGToolBar* pBar, int iIndex) : m_pBar(pBar)
    {
        m_nIndex = static_cast<UINT>(iIndex);
        m_nID = pBar->GetItemID(iIndex);
    }
    // OnEnable passes the state on to a button that has a window of its own. m_bEnableChanged
    // tells CCmdUI::DoUpdate that a handler has decided; without it DoUpdate could set the state
    // again by whether the command has a handler.
    void Enable(BOOL bOn) override
    {
        SetStyleBit(TBBS_DISABLED, !bOn);
        m_pBar->GetButton(static_cast<int>(m_nIndex))->OnEnable(bOn);
        m_bEnableChanged = TRUE;
    }
    // There is no third state: an indeterminate check (2) shows as checked, like 1.
    void SetCheck(int nCheck) override { SetStyleBit(TBBS_CHECKED, nCheck != 0); }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCSTR) override {}

private:
    // Changes one bit and keeps the others, so that an idle update does not wipe out TBBS_PRESSED
    // during a click. SetButtonStyle ignores an unchanged style, which keeps the repeated idle
    // updates from repainting the bar.
    void SetStyleBit(UINT nBit, bool bSet)
    {
        const int iIndex = static_cast<int>(m_nIndex);
        const UINT nStyle = m_pBar->GetButtonStyle(iIndex);
        m_pBar->SetButtonStyle(iIndex, bSet ? (nStyle | nBit) : (nStyle & ~nBit));
    }

    CBCGToolBar* m_pBar;
};

}  // namespace

CBCGToolBar::CBCGToolBar() = default;

CBCGToolBar::~CBCGToolBar()
{
    // Covers a bar that goes away without its OnDestroy having run; GetCommandButtons would
    // otherwise follow a dangling pointer.
    ForgetToolBar(this);
}

// The CBRS bits describe the bar and are not window styles, so they are masked out for
// CWnd::Create and handed to SetBarStyle. The bar joins the list only once its window exists.
BOOL CBCGToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    // Without WS_CLIPCHILDREN: a parent that paints over the bar also makes
    // the buttons' own windows (combo boxes) paint again after it.
    if (!CWnd::Create(lpszClass, nullptr, (dwStyle & ~CBRS_ALL) | WS_CHILD, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    SetBarStyle(dwStyle & CBRS_ALL);
    AllToolBars().push_back(this);
    return TRUE;
}

BOOL CBCGToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, CRect rcBorders, UINT nID)
{
    // Set before Create, because the layout that SetBarStyle may start there already reads the
    // borders.
    m_rectBorders = rcBorders;
    return Create(pParentWnd, dwStyle, nID);
}

// Only uiResID is used: it names both the toolbar resource and the bitmap. If either cannot be
// loaded, the function returns before the existing buttons are touched.
BOOL CBCGToolBar::LoadToolBar(UINT uiResID, UINT, UINT, BOOL, UINT, UINT, UINT)
{
    ToolBarResource resource;
    if (!ReadToolBarResource(uiResID, resource))
        return FALSE;
    m_ImagesLocked.SetImageSize(resource.sizeImage);
    if (!m_ImagesLocked.Load(uiResID))
        return FALSE;
    // A 16 by 15 image gives a button of 23 by 21.
    m_sizeButton = CSize(resource.sizeImage.cx + kButtonMargin.cx, resource.sizeImage.cy + kButtonMargin.cy);
    // Both are indexes into m_Buttons and would point at the wrong button, or past the end, after
    // the list is rebuilt.
    m_iHighlighted = m_iButtonCapture = -1;
    m_Buttons.clear();
    int iImage = 0;
    // Separators use up no image: the items 100, 0, 101 become image 0, a separator and image 1.
    for (UINT uiCmd : resource.items) {
        auto button = uiCmd != 0 ? std::make_unique<CBCGToolbarButton>(uiCmd, iImage++)
                                 : std::make_unique<CBCGToolbarButton>();
        if (uiCmd == 0)
            button->m_nStyle = TBBS_SEPARATOR;
        m_Buttons.push_back(std::move(button));
    }
    // Sent, not posted, and before the layout: buttons that the owner exchanges with ReplaceButton
    // while handling this message are in place when AdjustLayout runs.
    if (CWnd* pOwner = GetOwner())
        pOwner->SendMessage(BCGM_RESETTOOLBAR, uiResID);
    AdjustLayout();
    return TRUE;
}

// Appends a bitmap to the shared collection and records in the command manager which image belongs
// to which command. No bar is created or changed.
BOOL CBCGToolBar::AddToolBarForImageCollection(UINT uiResID, UINT uiBmpResID, UINT, UINT, UINT, UINT)
{
    ToolBarResource resource;
    if (!ReadToolBarResource(uiResID, resource))
        return FALSE;
    CBCGToolBarImages& images = ImageCollection();
    // The new images are numbered from the old count: with 10 images present, the items 200, 0,
    // 201 get images 10 and 11.
    const int iFirst = images.GetCount();
    // The first bitmap fixes the size for the whole collection, since an image list holds images
    // of one size. Later resources with another size are refused.
    if (iFirst == 0)
        images.SetImageSize(resource.sizeImage);
    else if (images.GetImageSize() != CSize(resource.sizeImage))
        return FALSE;
    if (!images.Load(uiBmpResID != 0 ? uiBmpResID : uiResID, nullptr, TRUE))
        return FALSE;
    int iImage = iFirst;
    for (UINT uiCmd : resource.items)
        if (uiCmd != 0)
            CMD_MGR.SetCmdImage(uiCmd, iImage++);
    return TRUE;
}

CBCGToolBarImages* CBCGToolBar::GetImages()
{
    return &ImageCollection();
}

// Appends to the list without clearing it and returns the number added by this call. The bars keep
// ownership, so the pointers are valid only until a bar reloads, replaces the button or is
// destroyed.
int CBCGToolBar::GetCommandButtons(UINT uiCmd, CObList& listButtons)
{
    int nCount = 0;
    for (CBCGToolBar* pBar : AllToolBars())
        for (const auto& button : pBar->m_Buttons)
            if (button->m_nID == uiCmd && !button->IsSeparator()) {
                listButtons.AddTail(button.get());
                ++nCount;
            }
    return nCount;
}

// Gives null for any index out of range. The other methods rely on this to accept -1, the value
// for no button, without a check of their own.
CBCGToolbarButton* CBCGToolBar::GetButton(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetCount() ? m_Buttons[static_cast<size_t>(iIndex)].get() : nullptr;
}

UINT CBCGToolBar::GetItemID(int iIndex) const
{
    const CBCGToolbarButton* pButton = GetButton(iIndex);
    return pButton != nullptr ? pButton->m_nID : 0;
}

// To find the next button with the same command, pass the last result plus 1. A negative start
// counts as 0.
int CBCGToolBar::CommandToIndex(UINT nIDFind, int iIndexFirst) const
{
    for (int i = std::max(iIndexFirst, 0); i < GetCount(); ++i)
        if (GetItemID(i) == nIDFind && !m_Buttons[static_cast<size_t>(i)]->IsSeparator())
            return i;
    return -1;
}

void CBCGToolBar::GetItemRect(int iIndex, LPRECT lpRect) const
{
    const CBCGToolbarButton* pButton = GetButton(iIndex);
    *lpRect = pButton != nullptr ? pButton->Rect() : CRect(0, 0, 0, 0);
}

UINT CBCGToolBar::GetButtonStyle(int iIndex) const
{
    const CBCGToolbarButton* pButton = GetButton(iIndex);
    return pButton != nullptr ? pButton->m_nStyle : 0;
}

void CBCGToolBar::SetButtonStyle(int iIndex, UINT nStyle)
{
    CBCGToolbarButton* pButton = GetButton(iIndex);
    if (pButton == nullptr || pButton->m_nStyle == nStyle)
        return;
    pButton->m_nStyle = nStyle;
    // A button that has just been disabled must not stay highlighted. The new style is stored
    // first because IsSelectable reads it.
    if (iIndex == m_iHighlighted && !IsSelectable(iIndex))
        SetHot(-1);
    InvalidateButton(iIndex);
}

// PtInRect leaves out the right and bottom edges, so neighbours do not overlap: with buttons at 0
// to 23 and 23 to 46, x = 23 belongs to the second. Separators and empty space give -1.
int CBCGToolBar::HitTest(CPoint point) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const CBCGToolbarButton& button = *m_Buttons[static_cast<size_t>(i)];
        if (!button.IsSeparator() && button.Rect().PtInRect(point))
            return i;
    }
    return -1;
}

// Puts a copy of the given button in place of the first button with this command, or of all of
// them with bAll, and returns how many were replaced. The copy takes its ID from the given button,
// which may differ from uiCmd. The given button stays the caller's and must not be one that is
// being replaced, since the old button is destroyed before the copying.
int CBCGToolBar::ReplaceButton(UINT uiCmd, const CBCGToolbarButton& button, BOOL bAll)
{
    int nReplaced = 0;
    for (auto& slot : m_Buttons) {
        if (slot->m_nID != uiCmd || slot->IsSeparator())
            continue;
        // Creates an object of the button's real class, so a combo box button stays one. That
        // class needs IMPLEMENT_DYNCREATE.
        std::unique_ptr<CObject> created(button.GetRuntimeClass()->CreateObject());
        auto* pCopy = dynamic_cast<CBCGToolbarButton*>(created.get());
        if (pCopy == nullptr)
            break;
        // Ownership moves to the slot; until here the first pointer would have freed an object of
        // an unsuitable class.
        created.release();
        slot.reset(pCopy);
        // The fields must be copied first, because OnChangeParentWnd may create a window from the
        // copied ID, style and items.
        pCopy->CopyFrom(button);
        pCopy->OnChangeParentWnd(this);
        ++nReplaced;
        if (!bAll)
            break;
    }
    if (nReplaced > 0) {
        // The new button may not be selectable, so the old highlight and press are dropped.
        // AdjustLayout then gives it a rectangle, which CopyFrom does not copy.
        m_iHighlighted = m_iButtonCapture = -1;
        AdjustLayout();
    }
    return nReplaced;
}

// Takes off the borders, the border lines of one pixel and, on the left, the gripper.
// CalcFixedLayout passes an empty rectangle to get the bare margins, with right and bottom then
// zero or negative.
CRect CBCGToolBar::InsideRect(const CRect& rect) const
{
    CRect inside = rect;
    inside.left += m_rectBorders.left + ((m_dwStyle & CBRS_GRIPPER) ? kGripperWidth : 0) +
                   ((m_dwStyle & CBRS_BORDER_LEFT) ? 1 : 0);
    inside.top += m_rectBorders.top + ((m_dwStyle & CBRS_BORDER_TOP) ? 1 : 0);
    inside.right -= m_rectBorders.right + ((m_dwStyle & CBRS_BORDER_RIGHT) ? 1 : 0);
    inside.bottom -= m_rectBorders.bottom + ((m_dwStyle & CBRS_BORDER_BOTTOM) ? 1 : 0);
    return inside;
}

// Lays the buttons out in one horizontal row, whatever the arguments, and returns the size of the
// whole bar. With a gripper, borders of 2 at the sides and 1 above and below, and no border lines,
// the origin is (8, 1, -2, -1). Two buttons of 23 by 21 then end at x = 54, and the bar is 56 by
// 23.
CSize CBCGToolBar::CalcFixedLayout(BOOL, BOOL)
{
    // Without a window this is a screen DC, so the layout can also be done before Create.
    CClientDC dc(GetSafeHwnd() != nullptr ? this : nullptr);
    std::vector<CSize> sizes;
    // All sizes are needed before the first rectangle is set, because every button gets the height
    // of the tallest one.
    int nRowHeight = m_sizeButton.cy;
    for (const auto& button : m_Buttons) {
        sizes.push_back(button->OnCalculateSize(&dc, m_sizeButton, TRUE));
        nRowHeight = std::max(nRowHeight, static_cast<int>(sizes.back().cy));
    }
    const CRect origin = InsideRect(CRect(0, 0, 0, 0));
    int x = origin.left;
    for (size_t i = 0; i < m_Buttons.size(); ++i) {
        m_Buttons[i]->SetRect(CRect(x, origin.top, x + sizes[i].cx, origin.top + nRowHeight));
        x += sizes[i].cx;
    }
    return CSize(x - origin.right, nRowHeight + origin.top - origin.bottom);
}

void CBCGToolBar::AdjustLayout()
{
    CalcFixedLayout(FALSE, TRUE);
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void CBCGToolBar::OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    for (int i = 0; i < GetCount(); ++i) {
        const CBCGToolbarButton& button = *m_Buttons[static_cast<size_t>(i)];
        if (button.IsSeparator() || button.m_nID == 0)
            continue;
        CToolCmdUI state(this, i);
        // IDs from 0xF000 up are not disabled merely because they have no handler; a handler can
        // still disable them.
        state.DoUpdate(pTarget, bDisableIfNoHndler && button.m_nID < 0xF000);
    }
}

void CBCGToolBar::SetBarStyle(DWORD dwStyle)
{
    // Compared while m_dwStyle still holds the old style. Only these bits change what InsideRect
    // takes off, so other changes need no new layout.
    const bool bRelayout = ((m_dwStyle ^ dwStyle) & (CBRS_BORDER_ANY | CBRS_GRIPPER)) != 0;
    CBCGControlBar::SetBarStyle(dwStyle);
    EnableToolTips((dwStyle & CBRS_TOOLTIPS) != 0);
    if (bRelayout)
        AdjustLayout();
}

// The returned command ID tells MFC when the mouse has reached another tool. The text callback
// delays loading the text until the tip is shown, when OnToolTipText receives uId as idFrom.
INT_PTR CBCGToolBar::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const
{
    const CBCGToolbarButton* pButton = GetButton(HitTest(point));
    if (pButton == nullptr || pButton->m_nID == 0)
        return -1;
    pTI->hwnd = m_hWnd;
    pTI->uId = pButton->m_nID;
    pTI->rect = pButton->Rect();
    pTI->lpszText = LPSTR_TEXTCALLBACKA;
    return static_cast<INT_PTR>(pButton->m_nID);
}

BOOL CBCGToolBar::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    CString strFull;
    if (!strFull.LoadString(static_cast<UINT>(pNMHDR->idFrom)))
        return FALSE;
    // A command's string may hold a long prompt and a short tip: "Open a file\nOpen" gives "Open".
    // Without a line break the whole string is shown.
    const int nNewLine = strFull.Find('\n');
    m_strTipText = nNewLine >= 0 ? strFull.Mid(nNewLine + 1) : strFull;
    if (pNMHDR->code == TTN_NEEDTEXTA) {
        reinterpret_cast<TOOLTIPTEXTA*>(pNMHDR)->lpszText = const_cast<LPSTR>(m_strTipText.GetString());
    } else {
        // Both texts live in members because the tooltip reads the pointer after this handler has
        // returned. The extra element is for the terminating zero.
        m_strTipTextW.assign(static_cast<size_t>(m_strTipText.GetLength()) + 1, L'\0');
        ::MultiByteToWideChar(CP_ACP, 0, m_strTipText, -1, &m_strTipTextW[0], static_cast<int>(m_strTipTextW.size()));
        reinterpret_cast<TOOLTIPTEXTW*>(pNMHDR)->lpszText = &m_strTipTextW[0];
    }
    return TRUE;
}

// Handles notifications from windows that belong to buttons, such as combo boxes. Commands without
// a control handle, from menus or accelerators, go on to the base class.
BOOL CBCGToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const auto hWndCtrl = reinterpret_cast<HWND>(lParam);
    for (const auto& button : m_Buttons) {
        if (hWndCtrl == nullptr || button->GetHwnd() != hWndCtrl)
            continue;
        // The control's own class gets the message first; if it handles it, neither the button nor
        // the owner hears of it.
        if (ReflectLastMsg(hWndCtrl))
            return TRUE;
        CWnd* pOwner = GetOwner();
        // NotifyCommand comes first in the condition so that the button records its new state even
        // without an owner. The owner receives the bare command ID, the same message as for a
        // click on a plain button.
        if (button->NotifyCommand(HIWORD(wParam)) && pOwner != nullptr)
            pOwner->PostMessage(WM_COMMAND, button->m_nID);
        return TRUE;
    }
    return CBCGControlBar::OnCommand(wParam, lParam);
}

// Says whether the mouse can highlight and press a button. Buttons with their own window are left
// out, since that window takes the mouse itself.
BOOL CBCGToolBar::IsSelectable(int iIndex) const
{
    const CBCGToolbarButton* pButton = GetButton(iIndex);
    return pButton != nullptr && !pButton->IsSeparator() && !pButton->IsDisabled() && pButton->GetHwnd() == nullptr &&
           IsWindowEnabled();
}

// Repaints the old and the new button only. Either index may be -1.
void CBCGToolBar::SetHot(int iHot)
{
    if (iHot == m_iHighlighted)
        return;
    InvalidateButton(m_iHighlighted);
    m_iHighlighted = iHot;
    InvalidateButton(iHot);
}

void CBCGToolBar::InvalidateButton(int iIndex)
{
    const CBCGToolbarButton* pButton = GetButton(iIndex);
    if (pButton != nullptr && GetSafeHwnd() != nullptr)
        InvalidateRect(pButton->Rect());
}

void CBCGToolBar::DrawGripperAndBorders(CDC* pDC, const CRect& rectClient) const
{
    if (m_dwStyle & CBRS_GRIPPER) {
        const int x = rectClient.left + m_rectBorders.left + ((m_dwStyle & CBRS_BORDER_LEFT) ? 1 : 0);
        // Each dot is a light square with a dark one over it, shifted by a pixel. In a client area
        // 23 high they start at y = 4, 8, 12 and 16.
        for (int y = rectClient.top + 4; y + 2 <= rectClient.bottom - 4; y += 4) {
            pDC->FillSolidRect(x + 1, y + 1, 2, 2, globalData.clrBarHilite);
            pDC->FillSolidRect(x, y, 2, 2, globalData.clrBarShadow);
        }
    }
    if (m_dwStyle & CBRS_BORDER_LEFT)
        pDC->FillSolidRect(rectClient.left, rectClient.top, 1, rectClient.Height(), globalData.clrBarShadow);
    if (m_dwStyle & CBRS_BORDER_TOP)
        pDC->FillSolidRect(rectClient.left, rectClient.top, rectClient.Width(), 1, globalData.clrBarShadow);
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        pDC->FillSolidRect(rectClient.right - 1, rectClient.top, 1, rectClient.Height(), globalData.clrBarShadow);
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        pDC->FillSolidRect(rectClient.left, rectClient.bottom - 1, rectClient.Width(), 1, globalData.clrBarShadow);
}

void CBCGToolBar::OnPaint()
{
    // Constructed before any early return: it validates the update region, and without that
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    CDC memory;
    CBitmap picture;
    if (client.IsRectEmpty() || !memory.CreateCompatibleDC(&dc) ||
        !picture.CreateCompatibleBitmap(&dc, client.Width(), client.Height()))
        return;
    // Everything is drawn into this bitmap and copied to the screen in one step, so no half-drawn
    // state flickers.
    CBitmap* pOldPicture = memory.SelectObject(&picture);
    CBCGVisualManager::GetInstance()->OnFillBarBackground(&memory, this, client, client);
    DrawGripperAndBorders(&memory, client);
    CFont* pOldFont = memory.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    const BOOL bBarEnabled = IsWindowEnabled();
    for (int i = 0; i < GetCount(); ++i) {
        CBCGToolbarButton& button = *m_Buttons[static_cast<size_t>(i)];
        // A disabled bar shows every button disabled.
        const UINT nStyle = button.m_nStyle;
        // Written to the field directly and restored after drawing, since SetButtonStyle would
        // invalidate the bar while it is being painted.
        if (!bBarEnabled)
            button.m_nStyle |= TBBS_DISABLED;
        button.OnDraw(&memory, button.Rect(), &m_ImagesLocked, m_bHorizontal, i == m_iHighlighted);
        button.m_nStyle = nStyle;
    }
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    // The old objects go back in before the destructors run: a bitmap cannot be deleted while it
    // is selected into a DC.
    memory.SelectObject(pOldFont);
    memory.SelectObject(pOldPicture);
}

BOOL CBCGToolBar::OnEraseBkgnd(CDC*)
{
    // OnPaint covers the whole client area, so erasing first would only cause flicker.
    return TRUE;
}

void CBCGToolBar::OnSize(UINT nType, int cx, int cy)
{
    CBCGControlBar::OnSize(nType, cx, cy);
    // The window class does not ask for a redraw on resizing; the Invalidate in AdjustLayout makes
    // the right and bottom borders appear at their new place.
    AdjustLayout();
}

void CBCGToolBar::OnMouseMove(UINT, CPoint point)
{
    const int iHit = HitTest(point);
    if (m_iButtonCapture >= 0) {
        // The captured button looks pressed while the mouse is over it.
        CBCGToolbarButton* pButton = GetButton(m_iButtonCapture);
        const UINT nStyle = iHit == m_iButtonCapture ? (pButton->m_nStyle | TBBS_PRESSED)
                                                     : (pButton->m_nStyle & ~TBBS_PRESSED);
        SetButtonStyle(m_iButtonCapture, nStyle);
        return;
    }
    SetHot(IsSelectable(iHit) ? iHit : -1);
    // A leave request is used up once WM_MOUSELEAVE has been sent, so it is renewed while a button
    // is highlighted.
    if (m_iHighlighted >= 0) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&track);
    }
}

void CBCGToolBar::OnMouseLeave()
{
    if (m_iButtonCapture < 0)
        SetHot(-1);
}

void CBCGToolBar::OnLButtonDown(UINT, CPoint point)
{
    const int iHit = HitTest(point);
    if (!IsSelectable(iHit))
        return;
    m_iButtonCapture = iHit;
    // With the capture, the release arrives here even when the mouse has left the bar.
    SetCapture();
    SetButtonStyle(iHit, GetButtonStyle(iHit) | TBBS_PRESSED);
}

void CBCGToolBar::OnLButtonUp(UINT, CPoint point)
{
    const int iPressed = m_iButtonCapture;
    if (iPressed < 0)
        return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; OnCaptureChanged would
    // otherwise take this for an interrupted press.
    m_iButtonCapture = -1;
    if (GetCapture() == this)
        ::ReleaseCapture();
    SetButtonStyle(iPressed, GetButtonStyle(iPressed) & ~TBBS_PRESSED);
    CWnd* pOwner = GetOwner();
    // The command needs the release over the pressed button, which an idle update may have
    // disabled in the meantime. It is posted so that its handler runs after this method has
    // finished with the buttons.
    if (HitTest(point) == iPressed && IsSelectable(iPressed) && pOwner != nullptr)
        pOwner->PostMessage(WM_COMMAND, GetItemID(iPressed));
}

void CBCGToolBar::OnCaptureChanged(CWnd*)
{
    if (m_iButtonCapture < 0)
        return;
    // Another window took the mouse: the press ends without a command.
    const int iPressed = m_iButtonCapture;
    m_iButtonCapture = -1;
    SetButtonStyle(iPressed, GetButtonStyle(iPressed) & ~TBBS_PRESSED);
}

void CBCGToolBar::OnDestroy()
{
    ForgetToolBar(this);
    // The child windows still exist at this point, so a combo box button can save its selection
    // before its window goes.
    for (const auto& button : m_Buttons)
        button->OnChangeParentWnd(nullptr);
    CBCGControlBar::OnDestroy();
}

LRESULT CBCGToolBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    CWnd* pOwner = GetOwner();
    // Tests the bar's own visible flag; a hidden bar skips the work. wParam carries the flag for
    // disabling commands without a handler.
    if (pOwner != nullptr && (GetStyle() & WS_VISIBLE))
        OnUpdateCmdUI(pOwner, static_cast<BOOL>(wParam));
    return 0;
}
