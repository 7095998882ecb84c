// An item of a popup menu: a command, a separator or a sub-menu with its
// own items. The text may carry a mnemonic ("&File") and an accelerator
// after a tab ("Open\tCtrl+O"); the image is the command's in the toolbar
// image collection.
#pragma once

#include "BCGToolbarButton.h"

#include <memory>
#include <vector>

class CBCGToolbarMenuButton;
using CBCGMenuItems = std::vector<std::unique_ptr<CBCGToolbarMenuButton>>;

class CBCGToolbarMenuButton : public CBCGToolbarButton
{
    DECLARE_DYNCREATE(CBCGToolbarMenuButton)
public:
    CBCGToolbarMenuButton() = default;
    // hMenu: the items of a sub-menu (copied), or null for a command.
    CBCGToolbarMenuButton(UINT uiID, HMENU hMenu, int iImage, LPCSTR lpszText = nullptr);

    // The items of a menu, with their states (grayed, disabled, checked),
    // images and sub-menus.
    static CBCGMenuItems ItemsFromMenu(HMENU hMenu);

    void CopyFrom(const CBCGToolbarButton& src) override;
    // The width the item needs and the height of an item (a separator is lower).
    SIZE OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) override;
    // The highlight, check, image, text, accelerator and sub-menu arrow;
    // the images are the collection's, not the bar's.
    void OnDraw(CDC* pDC, const CRect& rect, CBCGToolBarImages* pImages, BOOL bHorz = TRUE,
                BOOL bHighlight = FALSE) override;

    BOOL IsPopup() const { return m_bPopup; }
    const CBCGMenuItems& GetCommands() const { return m_listCommands; }
    // The letter after "&" in upper case, 0 for none.
    char GetMnemonic() const;
    // The height of a menu's items for the collection's images.
    static int GetItemHeight();

private:
    BOOL m_bPopup = FALSE;
    CBCGMenuItems m_listCommands;
};
