/*
 * Shows a popup menu as a chain of top-level windows, one per open level, linked through
 * m_pParentMenu and m_pActiveSubMenu. Create opens the top menu, which holds the mouse capture and
 * a thread keyboard hook; it passes mouse messages to the bar under the pointer and keys to the
 * level that KeyboardLevel picks. The bars report back through OnHighlightChanged, which opens and
 * closes sub-menus, and OnChooseItem, which closes the chain and posts the command. A shown menu
 * deletes itself when its window is destroyed, so code that may close menus must not touch them
 * afterwards.
 */
#include "BCGPopupMenu.h"

#include "BCGGlobals.h"

#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(CBCGPopupMenu, CWnd)

BEGIN_MESSAGE_MAP(CBCGPopupMenu, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_MOUSEMOVE, &CBCGPopupMenu::OnMouseMessage)
    ON_MESSAGE(WM_LBUTTONDOWN, &CBCGPopupMenu::OnMouseMessage)
    ON_MESSAGE(WM_LBUTTONUP, &CBCGPopupMenu::OnMouseMessage)
    ON_MESSAGE(WM_RBUTTONDOWN, &CBCGPopupMenu::OnMouseMessage)
    ON_MESSAGE(WM_RBUTTONUP, &CBCGPopupMenu::OnMouseMessage)
    ON_WM_ACTIVATE()
    ON_WM_ACTIVATEAPP()
    ON_WM_CAPTURECHANGED()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CBCGPopupMenu::m_bForceShadow = FALSE;

namespace {

const int kBorder = 1;
const int kShadow = 4;
// What lies below the shadow keeps this share (of 256) of its brightness.
const int kShadowBrightness = 150;

// The open top menu, or null. Create sets it and OnDestroy clears it; sub-menus are not recorded
// here.
CBCGPopupMenu* g_pActiveMenu = nullptr;

// While a menu is open, the thread's keys go to it.
LRESULT CALLBACK MenuKeyboardHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    // A message that is merely peeked at comes with another code and is passed on, so one key
    // press is not handled twice.
    if (nCode != HC_ACTION || g_pActiveMenu == nullptr)
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    // Bit 31 of lParam is the transition state: 0 while the key goes down, 1 when it is released.
    const bool bKeyDown = (lParam & 0x80000000) == 0;
    if (bKeyDown)
        g_pActiveMenu->SendMessage(WM_KEYDOWN, wParam, lParam);
    // A non-zero result swallows the key, releases included, so the focused window does not see
    // it.
    return 1;
}

bool IsMnemonicKey(UINT nChar)
{
    // Virtual key codes of letters and digits equal their upper-case ASCII codes. Other keys must
    // be kept out because their codes can look like characters: VK_NUMPAD1 is 0x61, the code of
    // 'a'.
    return (nChar >= 'A' && nChar <= 'Z') || (nChar >= '0' && nChar <= '9');
}

}  // namespace

CBCGPopupMenu::CBCGPopupMenu() = default;
CBCGPopupMenu::~CBCGPopupMenu() = default;

CBCGPopupMenu* CBCGPopupMenu::GetActiveMenu()
{
    return g_pActiveMenu;
}

// Opens the top menu at a screen point, closing one that is already open. After success the object
// belongs to its window and deletes itself; after FALSE it still belongs to the caller. With
// bOwnMessage the commands go to pWndParent itself, otherwise to its top-level parent.
BOOL CBCGPopupMenu::Create(CWnd* pWndParent, int x, int y, HMENU hMenu, BOOL, BOOL bOwnMessage)
{
    if (pWndParent == nullptr || pWndParent->GetSafeHwnd() == nullptr || !::IsMenu(hMenu))
        return FALSE;
    if (g_pActiveMenu != nullptr)
        g_pActiveMenu->CloseMenu();
    m_hWndCommandTarget = bOwnMessage ? pWndParent->m_hWnd : pWndParent->GetTopLevelParent()->GetSafeHwnd();
    m_bShadow = m_bForceShadow;
    m_wndMenuBar.SetItems(CBCGToolbarMenuButton::ItemsFromMenu(hMenu));
    if (!ShowItems(pWndParent, CPoint(x, y)))
        return FALSE;
    g_pActiveMenu = this;
    // With the capture, mouse messages outside the menu arrive here too, which is how a click
    // elsewhere closes it.
    SetCapture();
    m_hKeyboardHook = ::SetWindowsHookExA(WH_KEYBOARD, &MenuKeyboardHook, nullptr, ::GetCurrentThreadId());
    return TRUE;
}

// Creates and shows the window for the items already in the bar; used for the top menu and for
// sub-menus. The bar is laid out first because its size decides the size and place of the window.
BOOL CBCGPopupMenu::ShowItems(CWnd* pOwner, CPoint point)
{
    const CSize sizeBar = m_wndMenuBar.CalcFixedLayout(FALSE, FALSE);
    const CRect rectMenu = PlaceOnWorkArea(point, CSize(sizeBar.cx + 2 * kBorder, sizeBar.cy + 2 * kBorder));
    CRect rectWindow = rectMenu;
    if (m_bShadow) {
        rectWindow.right += kShadow;
        rectWindow.bottom += kShadow;
        // Must run before the window exists, since it copies the screen that the window will
        // cover.
        TakeShadowBackground(rectWindow);
    }
    LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, lpszClass, nullptr, WS_POPUP, rectWindow.left, rectWindow.top,
                  rectWindow.Width(), rectWindow.Height(), pOwner->GetSafeHwnd(), nullptr))
        return FALSE;
    if (m_bShadow) {
        // The menu and the shadow's two strips, without the corners they leave free.
        HRGN hRegion = ::CreateRectRgn(0, 0, rectMenu.Width(), rectMenu.Height());
        // A 100 by 60 menu has a 104 by 64 window: this strip covers x 100 to 104 and y 4 to 64,
        // the bottom one x 4 to 104 and y 60 to 64.
        HRGN hRight = ::CreateRectRgn(rectMenu.Width(), kShadow, rectWindow.Width(), rectWindow.Height());
        HRGN hBottom = ::CreateRectRgn(kShadow, rectMenu.Height(), rectWindow.Width(), rectWindow.Height());
        ::CombineRgn(hRegion, hRegion, hRight, RGN_OR);
        ::CombineRgn(hRegion, hRegion, hBottom, RGN_OR);
        ::DeleteObject(hRight);
        ::DeleteObject(hBottom);
        // The system owns the region from here on, so unlike the two strips it is not deleted.
        SetWindowRgn(hRegion, FALSE);
    }
    if (!m_wndMenuBar.CreateInMenu(this, CRect(CPoint(kBorder, kBorder), sizeBar))) {
        DestroyWindow();
        return FALSE;
    }
    // Set after the last step that can fail: a DestroyWindow on the error path above must not
    // delete an object that its creator still holds.
    m_bAutoDelete = TRUE;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return TRUE;
}

// Fits the menu into the work area of the monitor nearest to the point. The preferred moves come
// first (a sub-menu flips to the other side of its parent, a top menu opens upwards), then plain
// shifts. The left and top checks come after the right and bottom ones, so a menu larger than the
// work area keeps its top left corner visible.
CRect CBCGPopupMenu::PlaceOnWorkArea(CPoint point, CSize size) const
{
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoA(::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &monitor);
    const CRect work = monitor.rcWork;
    CRect rect(CPoint(m_bRightAlign && m_pParentMenu == nullptr ? point.x - size.cx : point.x, point.y), size);
    if (rect.right > work.right && m_pParentMenu != nullptr) {
        CRect parent;
        m_pParentMenu->m_wndMenuBar.GetWindowRect(parent);
        // With the parent bar at x 1700 and a sub-menu 200 wide, the sub-menu moves to x 1500 and
        // ends where the parent begins.
        rect.OffsetRect(parent.left - size.cx - rect.left, 0);
    }
    if (rect.bottom > work.bottom && m_pParentMenu == nullptr)
        rect.OffsetRect(0, -size.cy);
    if (rect.right > work.right)
        rect.OffsetRect(work.right - rect.right, 0);
    if (rect.left < work.left)
        rect.OffsetRect(work.left - rect.left, 0);
    if (rect.bottom > work.bottom)
        rect.OffsetRect(0, work.bottom - rect.bottom);
    if (rect.top < work.top)
        rect.OffsetRect(0, work.top - rect.top);
    return rect;
}

// Keeps a darkened copy of the screen under the future window in m_bmpShadow, from which OnPaint
// draws the shadow strips. If the bitmap cannot be made, m_bmpShadow is left as it was.
void CBCGPopupMenu::TakeShadowBackground(const CRect& rectWindow)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = rectWindow.Width();
    // A negative height asks for a top-down bitmap.
    info.bmiHeader.biHeight = -rectWindow.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hBitmap == nullptr)
        return;
    CClientDC screen(nullptr);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    HGDIOBJ hOld = memory.SelectObject(hBitmap);
    memory.BitBlt(0, 0, rectWindow.Width(), rectWindow.Height(), &screen, rectWindow.left, rectWindow.top, SRCCOPY);
    // The bitmap must be out of the device context, and GDI's queued drawing finished, before the
    // bits are read directly.
    memory.SelectObject(hOld);
    ::GdiFlush();
    auto* pPixel = static_cast<BYTE*>(pBits);
    // At 32 bits per pixel the rows have no padding, so width * height * 4 covers all bytes. A
    // channel of 200 becomes 200 * 150 / 256 = 117.
    for (int n = rectWindow.Width() * rectWindow.Height() * 4; n > 0; --n, ++pPixel)
        *pPixel = static_cast<BYTE>(*pPixel * kShadowBrightness / 256);
    m_bmpShadow.DeleteObject();
    m_bmpShadow.Attach(hBitmap);
}

// Paints the shadow strips and the one-pixel frame; the bar is a child window that covers the
// inside.
void CBCGPopupMenu::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    CRect menu = client;
    if (m_bShadow) {
        menu.right -= kShadow;
        menu.bottom -= kShadow;
        CDC memory;
        if (m_bmpShadow.GetSafeHandle() != nullptr && memory.CreateCompatibleDC(&dc)) {
            CBitmap* pOld = memory.SelectObject(&m_bmpShadow);
            dc.BitBlt(menu.right, kShadow, kShadow, client.Height() - kShadow, &memory, menu.right, kShadow, SRCCOPY);
            dc.BitBlt(kShadow, menu.bottom, menu.Width() - kShadow, kShadow, &memory, kShadow, menu.bottom, SRCCOPY);
            memory.SelectObject(pOld);
        }
    }
    dc.Draw3dRect(menu, globalData.clrBarShadow, globalData.clrBarShadow);
}

BOOL CBCGPopupMenu::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased without painting it, which avoids a flash before OnPaint
    // and the bar draw.
    return TRUE;
}

CBCGPopupMenu* CBCGPopupMenu::TopMenu()
{
    CBCGPopupMenu* pMenu = this;
    while (pMenu->m_pParentMenu != nullptr)
        pMenu = pMenu->m_pParentMenu;
    return pMenu;
}

// Tells whether the window is a menu or a bar of any open level, walking from the top menu
// inwards. Null matches nothing, so focus or capture going to no window counts as leaving the
// menu.
BOOL CBCGPopupMenu::IsMenuWindow(HWND hWnd) const
{
    for (const CBCGPopupMenu* pMenu = const_cast<CBCGPopupMenu*>(this)->TopMenu(); pMenu != nullptr;
         pMenu = pMenu->m_pActiveSubMenu)
        if (hWnd != nullptr && (hWnd == pMenu->m_hWnd || hWnd == pMenu->m_wndMenuBar.m_hWnd))
            return TRUE;
    return FALSE;
}

// Closes this level and those below it, innermost first. m_bClosing stops a second entry, because
// destroying the window can send activation and capture messages whose handlers call this again.
// The object may be deleted on return.
void CBCGPopupMenu::CloseMenu()
{
    if (m_bClosing || m_hWnd == nullptr)
        return;
    m_bClosing = TRUE;
    CloseSubMenu();
    DestroyWindow();
}

void CBCGPopupMenu::CloseSubMenu()
{
    CBCGPopupMenu* pSubMenu = m_pActiveSubMenu;
    // Unlinked before it closes, so that walks along the chain no longer reach a menu that is
    // being destroyed.
    m_pActiveSubMenu = nullptr;
    if (pSubMenu != nullptr)
        pSubMenu->CloseMenu();
}

// Opens the sub-menu of the highlighted item, or keeps it if it is already open. bSelectFirst also
// highlights its first selectable item, which moves the keyboard to the new level.
void CBCGPopupMenu::OpenSubMenu(BOOL bSelectFirst)
{
    const int iItem = m_wndMenuBar.GetHighlighted();
    CBCGToolbarMenuButton* pItem = m_wndMenuBar.GetMenuItem(iItem);
    if (pItem == nullptr || !pItem->IsPopup())
        return;
    if (m_pActiveSubMenu != nullptr && m_pActiveSubMenu->m_iParentItem != iItem)
        CloseSubMenu();
    if (m_pActiveSubMenu == nullptr) {
        auto pSubMenu = std::make_unique<CBCGPopupMenu>();
        pSubMenu->m_pParentMenu = this;
        pSubMenu->m_iParentItem = iItem;
        pSubMenu->m_hWndCommandTarget = m_hWndCommandTarget;
        pSubMenu->m_bShadow = m_bShadow;
        CBCGMenuItems items;
        // The sub-menu's bar takes ownership of its buttons, so it gets copies; the originals stay
        // with the item for the next opening.
        for (const auto& command : pItem->GetCommands()) {
            items.push_back(std::make_unique<CBCGToolbarMenuButton>());
            items.back()->CopyFrom(*command);
        }
        pSubMenu->m_wndMenuBar.SetItems(std::move(items));
        CRect rectItem = pItem->Rect();
        m_wndMenuBar.ClientToScreen(&rectItem);
        CRect rectBar;
        m_wndMenuBar.GetWindowRect(rectBar);
        // The border is subtracted so that the first entry lines up with its parent item: for an
        // item at y 300 the window starts at 299 and its bar at 300. On failure the unique_ptr
        // still owns the sub-menu and frees it.
        if (!pSubMenu->ShowItems(this, CPoint(rectBar.right, rectItem.top - kBorder)))
            return;
        m_pActiveSubMenu = pSubMenu.release();
    }
    if (bSelectFirst) {
        CBCGPopupMenuBar& bar = m_pActiveSubMenu->m_wndMenuBar;
        bar.SetHighlighted(bar.NextSelectable(-1, TRUE));
    }
}

// Called after a bar's highlight moved: closes the sub-menu of another item. The mouse opens a
// sub-menu by pointing at its item, while the keys need Right, Enter or a mnemonic.
void CBCGPopupMenu::OnHighlightChanged(BOOL bByMouse)
{
    const int iItem = m_wndMenuBar.GetHighlighted();
    if (m_pActiveSubMenu != nullptr && m_pActiveSubMenu->m_iParentItem != iItem)
        CloseSubMenu();
    CBCGToolbarMenuButton* pItem = m_wndMenuBar.GetMenuItem(iItem);
    if (bByMouse && pItem != nullptr && pItem->IsPopup())
        OpenSubMenu(FALSE);
}

void CBCGPopupMenu::OnChooseItem(UINT uiCmd)
{
    // Copied to a local because CloseMenu can delete this object. The command is posted, so it is
    // handled after the menus are gone.
    const HWND hTarget = m_hWndCommandTarget;
    TopMenu()->CloseMenu();
    if (::IsWindow(hTarget))
        ::PostMessageA(hTarget, WM_COMMAND, uiCmd, 0);
}

// Picks the innermost level with a highlighted item, or the top menu if there is none. A sub-menu
// that the mouse opened but has not entered therefore does not take the keys.
CBCGPopupMenu* CBCGPopupMenu::KeyboardLevel()
{
    CBCGPopupMenu* pLevel = TopMenu();
    for (CBCGPopupMenu* pMenu = pLevel->m_pActiveSubMenu; pMenu != nullptr; pMenu = pMenu->m_pActiveSubMenu)
        if (pMenu->m_wndMenuBar.GetHighlighted() >= 0)
            pLevel = pMenu;
    return pLevel;
}

void CBCGPopupMenu::OnKeyDown(UINT nChar, UINT, UINT)
{
    TopMenu()->OnKey(nChar);
}

void CBCGPopupMenu::OnKey(UINT nChar)
{
    CBCGPopupMenu* pLevel = KeyboardLevel();
    CBCGPopupMenuBar& bar = pLevel->m_wndMenuBar;
    int iItem = bar.GetHighlighted();
    switch (nChar) {
    case VK_DOWN:
    case VK_UP:
        // With no highlight, Down starts from -1 and reaches item 0, while Up starts from 0 and
        // wraps to the last item.
        iItem = bar.NextSelectable(iItem >= 0 ? iItem : (nChar == VK_DOWN ? -1 : 0), nChar == VK_DOWN);
        if (iItem >= 0) {
            bar.SetHighlighted(iItem);
            pLevel->OnHighlightChanged(FALSE);
        }
        return;
    case VK_RIGHT:
        pLevel->OpenSubMenu(TRUE);
        return;
    case VK_LEFT:
        if (pLevel->m_pParentMenu != nullptr)
            pLevel->m_pParentMenu->CloseSubMenu();
        return;
    case VK_ESCAPE:
        if (pLevel->m_pParentMenu != nullptr)
            pLevel->m_pParentMenu->CloseSubMenu();
        else
            CloseMenu();
        return;
    case VK_RETURN:
        break;
    default:
        // A mnemonic highlights its item and then acts like Enter on it.
        if (!IsMnemonicKey(nChar) || (iItem = bar.FindMnemonic(static_cast<char>(nChar))) < 0)
            return;
        bar.SetHighlighted(iItem);
        pLevel->OnHighlightChanged(FALSE);
        break;
    }
    CBCGToolbarMenuButton* pItem = bar.GetMenuItem(iItem);
    if (pItem == nullptr)
        return;
    if (pItem->IsPopup())
        pLevel->OpenSubMenu(TRUE);
    else
        pLevel->OnChooseItem(pItem->m_nID);
}

// Handles the captured mouse messages: finds the level under the pointer and forwards the message
// to its bar in that bar's coordinates. A press outside all levels closes the menu; on a border or
// shadow it does nothing.
LRESULT CBCGPopupMenu::OnMouseMessage(WPARAM wParam, LPARAM lParam)
{
    const UINT message = GetCurrentMessage()->message;
    CPoint point(lParam);
    ClientToScreen(&point);
    // Sub-menus lie over their parents: the innermost first.
    std::vector<CBCGPopupMenu*> chain;
    for (CBCGPopupMenu* pMenu = TopMenu(); pMenu != nullptr; pMenu = pMenu->m_pActiveSubMenu)
        chain.insert(chain.begin(), pMenu);
    for (CBCGPopupMenu* pMenu : chain) {
        CRect rect;
        pMenu->GetWindowRect(rect);
        if (!rect.PtInRect(point))
            continue;
        pMenu->m_wndMenuBar.GetWindowRect(rect);
        if (rect.PtInRect(point)) {
            pMenu->m_wndMenuBar.ScreenToClient(&point);
            pMenu->m_wndMenuBar.SendMessage(message, wParam, MAKELPARAM(point.x, point.y));
        }
        // Returns at once, as the forwarded message may have chosen an item and deleted the menus
        // in chain.
        return 0;
    }
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)
        TopMenu()->CloseMenu();
    return 0;
}

void CBCGPopupMenu::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    if (nState == WA_INACTIVE && !IsMenuWindow(pWndOther->GetSafeHwnd()))
        TopMenu()->CloseMenu();
}

void CBCGPopupMenu::OnActivateApp(BOOL bActive, DWORD)
{
    if (!bActive)
        TopMenu()->CloseMenu();
}

void CBCGPopupMenu::OnCaptureChanged(CWnd* pWnd)
{
    // Losing the capture to a foreign window, or to none, ends the menu. m_bClosing keeps the
    // release in OnDestroy from coming back here.
    if (!m_bClosing && m_pParentMenu == nullptr && !IsMenuWindow(pWnd->GetSafeHwnd()))
        CloseMenu();
}

// Undoes the links, the hook and the capture here rather than in CloseMenu, so that a window
// destroyed by another route is cleaned up too.
void CBCGPopupMenu::OnDestroy()
{
    m_bClosing = TRUE;
    if (m_pParentMenu != nullptr && m_pParentMenu->m_pActiveSubMenu == this)
        m_pParentMenu->m_pActiveSubMenu = nullptr;
    if (g_pActiveMenu == this) {
        g_pActiveMenu = nullptr;
        if (m_hKeyboardHook != nullptr)
            ::UnhookWindowsHookEx(m_hKeyboardHook);
        m_hKeyboardHook = nullptr;
        if (GetCapture() == this)
            ::ReleaseCapture();
    }
    CWnd::OnDestroy();
}

void CBCGPopupMenu::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}
