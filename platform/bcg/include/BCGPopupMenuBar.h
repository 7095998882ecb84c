// The bar inside a popup menu: its items one under another, the mouse's
// highlight, sub-menus opened by pointing and commands chosen by a click.
#pragma once

#include "BCGToolBar.h"
#include "BCGToolbarMenuButton.h"

class CBCGPopupMenu;

class CBCGPopupMenuBar : public CBCGToolBar
{
    DECLARE_DYNAMIC(CBCGPopupMenuBar)
public:
    // The bar's items (before the bar's window exists).
    void SetItems(CBCGMenuItems items);
    // A child of its popup menu, which gets the bar's choices.
    BOOL CreateInMenu(CBCGPopupMenu* pMenu, const CRect& rect);

    // The items one under another, all as wide as the widest.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CBCGToolbarMenuButton* GetMenuItem(int iIndex) const;
    void SetHighlighted(int iIndex) { SetHot(iIndex); }
    // The next (or previous) item that can be chosen after iFrom, round the end; -1 for none.
    int NextSelectable(int iFrom, BOOL bNext) const;
    // The first item that can be chosen with the mnemonic, -1 for none.
    int FindMnemonic(char chKey) const;
    using CBCGToolBar::IsSelectable;

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave() {}
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM) { return 0; }

    DECLARE_MESSAGE_MAP()

private:
    CBCGPopupMenu* m_pMenu = nullptr;
};
