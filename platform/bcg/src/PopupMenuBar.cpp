/*
 * Lays out the entries of one popup menu level as a column and turns mouse events into calls on
 * the owning menu. SetItems must come first, then CalcFixedLayout, which gives the entries their
 * rectangles, then CreateInMenu, which sets the m_pMenu that the mouse handlers use. The highlight
 * index is shared with the menu's keyboard code, which moves it with NextSelectable and
 * FindMnemonic.
 */
#include "BCGPopupMenuBar.h"

#include "BCGPopupMenu.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CBCGPopupMenuBar, CBCGToolBar)

BEGIN_MESSAGE_MAP(CBCGPopupMenuBar, CBCGToolBar)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnLButtonDown)
    AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnLButtonUp)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CBCGPopupMenuBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

void CBCGPopupMenuBar::SetItems(CBCGMenuItems items)
{
    m_Buttons.clear();
    for (auto& item : items)
        m_Buttons.push_back(std::move(item));
    // An old index would point into the previous set of buttons.
    m_iHighlighted = -1;
}

BOOL CBCGPopupMenuBar::CreateInMenu(CBCGPopupMenu* pMenu, const CRect& rect)
{
    m_pMenu = pMenu;
    LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::Create(lpszClass, nullptr, WS_CHILD | WS_VISIBLE, rect, pMenu, AFX_IDW_TOOLBAR);
}

// Measures the entries with the menu font, then stacks them at the width of the widest. Heights of
// 20, 20 and 8 give tops of 0, 20 and 40 and a total height of 48.
CSize CBCGPopupMenuBar::CalcFixedLayout(BOOL, BOOL)
{
    CClientDC dc(nullptr);
    CFont* pOldFont = dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    const CSize sizeItem(0, CBCGToolbarMenuButton::GetItemHeight());
    std::vector<CSize> sizes;
    int nWidth = 0;
    for (const auto& button : m_Buttons) {
        sizes.push_back(button->OnCalculateSize(&dc, sizeItem, FALSE));
        nWidth = std::max(nWidth, static_cast<int>(sizes.back().cx));
    }
    dc.SelectObject(pOldFont);
    int y = 0;
    for (size_t i = 0; i < m_Buttons.size(); ++i) {
        m_Buttons[i]->SetRect(CRect(0, y, nWidth, y + sizes[i].cy));
        y += sizes[i].cy;
    }
    return CSize(nWidth, y);
}

CBCGToolbarMenuButton* CBCGPopupMenuBar::GetMenuItem(int iIndex) const
{
    return static_cast<CBCGToolbarMenuButton*>(GetButton(iIndex));
}

// Finds the next selectable entry in either direction, wrapping around and trying iFrom itself
// last. Returns -1 if there is none; an empty bar skips the loop and so the division by zero.
int CBCGPopupMenuBar::NextSelectable(int iFrom, BOOL bNext) const
{
    const int nCount = GetCount();
    for (int nStep = 1; nStep <= nCount; ++nStep) {
        // The extra nCount is needed because % keeps the sign: with 4 entries, going back from 0
        // gives -1, then 3.
        const int i = ((iFrom + (bNext ? nStep : -nStep)) % nCount + nCount) % nCount;
        if (IsSelectable(i))
            return i;
    }
    return -1;
}

int CBCGPopupMenuBar::FindMnemonic(char chKey) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (IsSelectable(i) && GetMenuItem(i)->GetMnemonic() == chKey)
            return i;
    return -1;
}

void CBCGPopupMenuBar::OnMouseMove(UINT, CPoint point)
{
    const int iHit = HitTest(point);
    const int iHot = IsSelectable(iHit) ? iHit : -1;
    // An unchanged highlight needs no work, so moving within one entry does not reopen its
    // sub-menu.
    if (iHot == m_iHighlighted)
        return;
    SetHot(iHot);
    m_pMenu->OnHighlightChanged(TRUE);
}

void CBCGPopupMenuBar::OnLButtonDown(UINT, CPoint point)
{
    const int iHit = HitTest(point);
    if (IsSelectable(iHit) && GetMenuItem(iHit)->IsPopup()) {
        SetHot(iHit);
        m_pMenu->OnHighlightChanged(TRUE);
    }
}

void CBCGPopupMenuBar::OnLButtonUp(UINT, CPoint point)
{
    const int iHit = HitTest(point);
    // Closes the whole chain and with it deletes this bar, so nothing may follow the call.
    if (IsSelectable(iHit) && !GetMenuItem(iHit)->IsPopup())
        m_pMenu->OnChooseItem(GetItemID(iHit));
}
