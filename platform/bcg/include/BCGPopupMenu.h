// A popup menu of our own: a non-modal window with the items of a menu,
// chosen by mouse or keys; sub-menus open beside their items. The open
// menu holds the mouse (a click outside closes it) and, while it is open,
// the thread's keys. A chosen command closes the menu and is posted as
// WM_COMMAND. The object deletes itself when its window is destroyed.
#pragma once

#include "BCGPopupMenuBar.h"

class CBCGPopupMenu : public CWnd
{
    DECLARE_DYNAMIC(CBCGPopupMenu)
public:
    CBCGPopupMenu();
    ~CBCGPopupMenu() override;

    // The top-right corner, not the top-left one, at the point of Create.
    void SetRightAlign(BOOL bRightAlign = TRUE) { m_bRightAlign = bRightAlign; }
    // Shows the menu's items at (x, y), kept on the work area. Commands go
    // to pWndParent with bOwnMessage, else to its top-level window. The
    // items are copied: the menu may be destroyed afterwards.
    virtual BOOL Create(CWnd* pWndParent, int x, int y, HMENU hMenu, BOOL bLocked = FALSE, BOOL bOwnMessage = FALSE);
    // Closes the menu and the sub-menus it opened.
    void CloseMenu();

    CBCGPopupMenuBar* GetMenuBar() { return &m_wndMenuBar; }
    CBCGPopupMenu* GetParentPopupMenu() const { return m_pParentMenu; }
    // The sub-menu open beside this menu, or null.
    CBCGPopupMenu* GetActiveSubMenu() const { return m_pActiveSubMenu; }
    // The open top-level menu, or null.
    static CBCGPopupMenu* GetActiveMenu();

    // Menus made from now on drop a shadow on what lies below them.
    static BOOL m_bForceShadow;

    // From the menu's bar: its highlight moved (bByMouse: a sub-menu of the
    // new item opens), an item was chosen.
    void OnHighlightChanged(BOOL bByMouse);
    void OnChooseItem(UINT uiCmd);

protected:
    void PostNcDestroy() override;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnMouseMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // Places and shows the window for the bar's items; the top-level menu
    // takes the mouse and the keys.
    BOOL ShowItems(CWnd* pOwner, CPoint point);
    // The menu's rectangle for a point on the work area; a sub-menu that
    // has no room on the right of its parent goes to its left.
    CRect PlaceOnWorkArea(CPoint point, CSize size) const;
    void TakeShadowBackground(const CRect& rectWindow);
    // Opens the sub-menu of the bar's highlighted item (bSelectFirst: with
    // its first item highlighted), closing another one.
    void OpenSubMenu(BOOL bSelectFirst);
    void CloseSubMenu();
    BOOL IsMenuWindow(HWND hWnd) const;
    // The menu that the keys work on: the innermost one with a highlight.
    CBCGPopupMenu* KeyboardLevel();
    void OnKey(UINT nChar);
    CBCGPopupMenu* TopMenu();

    CBCGPopupMenuBar m_wndMenuBar;
    CBCGPopupMenu* m_pParentMenu = nullptr;
    CBCGPopupMenu* m_pActiveSubMenu = nullptr;
    // The parent's item that opened this sub-menu.
    int m_iParentItem = -1;
    HWND m_hWndCommandTarget = nullptr;
    BOOL m_bRightAlign = FALSE;
    BOOL m_bShadow = FALSE;
    BOOL m_bClosing = FALSE;
    // Set once the window shows: the object then deletes itself with it.
    BOOL m_bAutoDelete = FALSE;
    // What lay below the shadow, darkened.
    CBitmap m_bmpShadow;
    HHOOK m_hKeyboardHook = nullptr;
};
