// A toolbar button that is a combo box: its items live in the button, so
// that a prototype can be given to CBCGToolBar::ReplaceButton; the combo
// window is made through CreateCombo when the button joins a bar.
#pragma once

#include "BCGToolbarButton.h"

#include <memory>
#include <utility>
#include <vector>

class CBCGToolbarComboBoxButton : public CBCGToolbarButton
{
    DECLARE_DYNCREATE(CBCGToolbarComboBoxButton)
public:
    CBCGToolbarComboBoxButton();
    // iWidth 0: the default width.
    CBCGToolbarComboBoxButton(UINT uiID, int iImage, DWORD dwStyle = CBS_DROPDOWNLIST, int iWidth = 0);
    ~CBCGToolbarComboBoxButton() override;

    void CopyFrom(const CBCGToolbarButton& src) override;
    SIZE OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) override;
    // The combo window paints itself.
    void OnDraw(CDC*, const CRect&, CBCGToolBarImages*, BOOL, BOOL) override {}
    // Makes the combo window in the bar and fills it with the items.
    void OnChangeParentWnd(CWnd* pWndParent) override;
    void OnMove() override;
    // CBN_SELENDOK takes the combo's selection and makes the command.
    BOOL NotifyCommand(int iNotifyCode) override;
    HWND GetHwnd() const override { return m_pWndCombo != nullptr ? m_pWndCombo->GetSafeHwnd() : nullptr; }
    void OnEnable(BOOL bEnable) override;

    // A new combo window (the caller owns it) as a child of the bar; rect
    // includes the height of the dropped list.
    virtual CComboBox* CreateCombo(CWnd* pWndParent, const CRect& rect);

    // The items are the combo window's while it exists.
    // The new item's index.
    int AddItem(LPCSTR lpszItem, DWORD_PTR dwData = 0);
    int GetCount() const;
    // -1 without a selection.
    int GetCurSel() const;
    // With bNotify the bar's owner gets the command as after a choice of the user.
    BOOL SelectItem(int iIndex, BOOL bNotify = TRUE);
    // The first item with that data.
    BOOL SelectItem(DWORD_PTR dwData);
    // Index -1: the selected item; 0 past the items.
    DWORD_PTR GetItemData(int iIndex = -1) const;
    void RemoveAllItems();
    CComboBox* GetComboBox() const { return m_pWndCombo.get(); }

protected:
    DWORD m_dwStyle = CBS_DROPDOWNLIST;
    int m_iWidth = 0;
    std::vector<std::pair<CString, DWORD_PTR>> m_lstItems;
    int m_iSelIndex = -1;
    std::unique_ptr<CComboBox> m_pWndCombo;
    CWnd* m_pWndParent = nullptr;
    // The height of the combo window with its list dropped.
    int m_iDropDownHeight = 150;
};
