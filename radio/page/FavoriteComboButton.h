// The favourites combo of the radio page's toolbar: a drop-down list of
// "show all", "show search results" and the favourites (item data: the view
// mask) in place of button 32826. Choosing an item, or Enter, sends command
// 32826 to the top-level frame, which routes it to the page.
#pragma once

#include <BCGToolbarComboBoxButton.h>

class CStationList;

class CFavoriteComboButton : public CBCGToolbarComboBoxButton
{
    DECLARE_SERIAL(CFavoriteComboButton)
public:
    // For command 32826 with the image of command 32823 (ReplaceButton copies it).
    CFavoriteComboButton();
    ~CFavoriteComboButton() override;

    // Drop-down and close-up go to the base and make no command; a choice
    // makes it through the combo window itself.
    BOOL NotifyCommand(int iNotifyCode) override;
    // A CFavoriteComboBox (200 pixels high with its list dropped).
    CComboBox* CreateCombo(CWnd* pWndParent, const CRect& rect) override;

    // The items "show all" (0), "show search results" (bit 31) and, with a
    // station list, one per favourite that has a bit (its bit). With
    // bKeepCurrent the item of the current text is selected again, else the
    // first.
    void FillFavorites(CStationList* pList, BOOL bKeepCurrent);
    // Selects the first item of the mask, else the first item.
    void SelectFavorite(DWORD mask);
};

class CFavoriteComboBox : public CComboBox
{
public:
    ~CFavoriteComboBox() override;

    // Enter sends command 32826 (lParam: this combo); Escape gives the focus
    // back to the top-level window.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg void OnSelChange();
    DECLARE_MESSAGE_MAP()

private:
    // The top-level frame, else the top-level window.
    CWnd* CommandTarget() const;
    void PostCommand() const;
};
