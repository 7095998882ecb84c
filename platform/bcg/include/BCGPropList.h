// The pack's property list: rows of named values in two columns (name and
// value), gathered in groups that expand and collapse. A click on a value
// edits it in place (a drop-down list for a value chosen among options);
// Enter or a click elsewhere takes the new value, Escape drops it. A taken
// change reaches OnPropertyChanged, which sends BCGM_PROPERTY_CHANGED to
// the owner (wParam the list's id, lParam the property). Items draw and
// answer clicks through virtual members that derived items override.
#pragma once

#include "BCGMaskEdit.h"

#include <afxdisp.h>

#include <memory>
#include <vector>

// Registered message of a taken change: wParam the list's id, lParam the CBCGProp*.
extern const UINT BCGM_PROPERTY_CHANGED;

class CBCGPropList;

class CBCGProp : public CObject
{
    DECLARE_DYNAMIC(CBCGProp)
    friend class CBCGPropList;

public:
    // Where a click landed on the item's row.
    enum ClickArea {
        ClickExpandBox,
        ClickName,
        ClickValue,
    };

    // A group; a value-list group shows its sub-items' values, joined, as its own.
    CBCGProp(const CString& strGroupName, DWORD_PTR dwData = 0, BOOL bIsValueList = FALSE);
    // A value. The edit mask, its template and the valid characters work as
    // in CBCGMaskEdit. A VT_BOOL value chooses between "True" and "False".
    CBCGProp(const CString& strName, const COleVariant& varValue, LPCSTR lpszDescr = nullptr, DWORD_PTR dwData = 0,
             LPCSTR lpszEditMask = nullptr, LPCSTR lpszEditTemplate = nullptr, LPCSTR lpszValidChars = nullptr);
    ~CBCGProp() override;
    CBCGProp(const CBCGProp&) = delete;
    CBCGProp& operator=(const CBCGProp&) = delete;

    // Takes the item (it becomes this group's last); FALSE for a value item.
    BOOL AddSubItem(CBCGProp* pProp);
    int GetSubItemsCount() const { return static_cast<int>(m_lstSubItems.size()); }
    CBCGProp* GetSubItem(int nIndex) const;
    CBCGProp* GetParent() const { return m_pParent; }
    BOOL IsGroup() const { return m_bGroup; }

    // The value is chosen among the options; without free typing (AllowEdit
    // FALSE) it is edited by an in-place drop-down list.
    BOOL AddOption(LPCSTR lpszOption, BOOL bInsertUnique = TRUE);
    void AllowEdit(BOOL bAllow = TRUE) { m_bAllowEdit = bAllow; }

    virtual const COleVariant& GetValue() const { return m_varValue; }
    virtual void SetValue(const COleVariant& varValue);
    DWORD_PTR GetData() const { return m_dwData; }
    void SetData(DWORD_PTR dwData) { m_dwData = dwData; }
    LPCSTR GetName() const { return m_strName; }
    void SetName(LPCSTR lpszName, BOOL bRedraw = TRUE);
    LPCSTR GetDescription() const { return m_strDescr; }

    // A disabled item is greyed and cannot be edited.
    void Enable(BOOL bEnable = TRUE);
    BOOL IsEnabled() const { return m_bEnabled; }
    // Shows or hides a group's sub-items.
    void Expand(BOOL bExpand = TRUE);
    BOOL IsExpanded() const { return m_bExpanded; }
    BOOL IsSelected() const;
    BOOL IsInPlaceEditing() const { return m_bInPlaceEdit; }
    // Repaints the item's row.
    void Redraw();

    // The value as text, and the value from a text (FALSE when the text does not fit its type).
    virtual CString FormatProperty();
    virtual BOOL TextToVar(const CString& strText);

    // The name cell and the value cell of the row in the list's client
    // coordinates; empty while the row is hidden (a group without a value
    // has no value cell, its name cell reaches the row's end).
    CRect GetNameRect() const;
    CRect GetValueRect() const;

    virtual void OnDrawName(CDC* pDC, CRect rect);
    virtual void OnDrawValue(CDC* pDC, CRect rect);
    virtual void OnDrawExpandBox(CDC* pDC, CRect rectExpand);
    // A left click, or a right click, on the name (list client coordinates).
    virtual void OnClickName(CPoint point);
    virtual void OnRClickName(CPoint point);
    // TRUE when the item handled the double click; else the list handles
    // it (a group expands or collapses, other items take it as a click).
    virtual BOOL OnDblClick(CPoint point);
    // Opens the in-place editor (m_pWndInPlace, or m_pWndCombo for options
    // without free typing); FALSE when the item cannot be edited.
    virtual BOOL OnEdit(LPPOINT lptClick);
    // Takes the editor's text as the value; a change reaches the list's
    // OnPropertyChanged. FALSE keeps the editor open (the text does not fit).
    virtual BOOL OnUpdateValue();
    // Closes the in-place editor.
    virtual BOOL OnEndEdit();

    // The row, in the list's client coordinates; empty while hidden.
    CRect m_Rect;

protected:
    BOOL HasValueField() const { return !m_bGroup || m_bIsValueList; }
    // Ancestors above the item.
    int GetDepth() const;
    // Sets the list of the item and its sub-items.
    void SetOwnerList(CBCGPropList* pWndList);

    CString m_strName;
    COleVariant m_varValue;
    CString m_strDescr;
    DWORD_PTR m_dwData = 0;
    CString m_strEditMask;
    CString m_strEditTempl;
    CString m_strValidChars;
    BOOL m_bGroup = FALSE;
    BOOL m_bIsValueList = FALSE;
    BOOL m_bExpanded = TRUE;
    BOOL m_bEnabled = TRUE;
    BOOL m_bAllowEdit = TRUE;
    BOOL m_bInPlaceEdit = FALSE;
    std::vector<CString> m_lstOptions;
    std::vector<std::unique_ptr<CBCGProp>> m_lstSubItems;
    CBCGProp* m_pParent = nullptr;
    CBCGPropList* m_pWndList = nullptr;
    std::unique_ptr<CBCGMaskEdit> m_pWndInPlace;
    std::unique_ptr<CComboBox> m_pWndCombo;
};

class CBCGPropList : public CWnd
{
    DECLARE_DYNAMIC(CBCGPropList)
    friend class CBCGProp;

public:
    CBCGPropList();
    ~CBCGPropList() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // A header row above the list with the two columns' captions.
    void EnableHeaderCtrl(BOOL bEnable = TRUE, LPCSTR lpszLeftColumn = "Property", LPCSTR lpszRightColumn = "Value");
    // Grey margin and group rows.
    void SetVSDotNetLook(BOOL bSet = TRUE);
    BOOL IsVSDotNetLook() const { return m_bVSDotNetLook; }
    // A pane under the list with the selected item's name and description.
    void EnableDescriptionArea(BOOL bEnable = TRUE);
    // The width of the name column, from the list's left edge.
    void SetLeftColumnWidth(int nWidth);
    int GetLeftColumnWidth() const { return m_nLeftColumnWidth; }

    // Takes the item; its index among the top-level items.
    int AddProperty(CBCGProp* pProp, BOOL bRedraw = TRUE, BOOL bAdjustLayout = TRUE);
    // Deletes every item.
    void RemoveAll();
    int GetPropertyCount() const { return static_cast<int>(m_lstProps.size()); }
    CBCGProp* GetProperty(int nIndex) const;
    // The first item (depth first, in order) whose data is dwData.
    CBCGProp* FindItemByData(DWORD_PTR dwData, BOOL bSearchSubItems = TRUE) const;
    // The item whose row holds the point, and where on the row.
    CBCGProp* HitTest(CPoint pt, CBCGProp::ClickArea* pnArea = nullptr) const;

    CBCGProp* GetCurSel() const { return m_pSel; }
    // Selects the item (an open edit is taken first).
    void SetCurSel(CBCGProp* pProp, BOOL bRedraw = TRUE);
    // Scrolls the item's row into view.
    void EnsureVisible(CBCGProp* pProp);
    void ExpandAll(BOOL bExpand = TRUE);
    // Opens the item's in-place editor (selecting it); FALSE when it cannot be edited.
    virtual BOOL EditItem(CBCGProp* pProp, LPPOINT lptClick = nullptr);
    // Closes the open editor, taking its value when bUpdateData is TRUE.
    // FALSE when the value does not fit (the editor stays open).
    virtual BOOL EndEditItem(BOOL bUpdateData = TRUE);
    // Places the rows (and the scroll bar) in the client area.
    virtual void AdjustLayout();

    // A taken change of the item's value.
    virtual void OnPropertyChanged(CBCGProp* pProp) const;

    int GetRowHeight() const { return m_nRowHeight; }
    HFONT GetListFont() const;
    HFONT GetBoldFont() const { return static_cast<HFONT>(m_fontBold.GetSafeHandle()); }
    // The rows shown, top to bottom (scrolled-out rows included).
    std::vector<CBCGProp*> GetVisibleRows() const;
    // The vertical scroll bar (hidden while every row fits).
    CScrollBar& GetScrollBar() { return m_wndScrollVert; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEndComboEdit(WPARAM wParam, LPARAM lParam);
    // Draws the list into the given device context (wParam).
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    void OnDraw(CDC* pDC);
    void OnDrawHeader(CDC* pDC);
    void OnDrawRow(CDC* pDC, CBCGProp* pProp);
    void OnDrawDescription(CDC* pDC);

    BOOL m_bHeaderCtrl = TRUE;
    CString m_strHeaderName = "Property";
    CString m_strHeaderValue = "Value";
    BOOL m_bVSDotNetLook = FALSE;
    BOOL m_bDescriptionArea = FALSE;
    int m_nLeftColumnWidth = 150;
    int m_nRowHeight = 0;
    int m_nVertScrollOffset = 0;  // rows scrolled out at the top
    int m_nVertScrollPage = 0;    // rows that fit
    BOOL m_bFocused = FALSE;
    CRect m_rectHeader;
    CRect m_rectList;
    CRect m_rectDescr;

private:
    // Posted when a drop-down list reported a choice (its combo box cannot
    // be destroyed inside its own notification); wParam is the edit session.
    static constexpr UINT WM_END_COMBO_EDIT = WM_USER + 0x101;

    // The font's row height and its bold twin.
    void SetListFont(HFONT hFont);
    // A click's start: the focus, the open edit taken, the item under the
    // point selected; null when the edit stays open or no item is there.
    CBCGProp* SelectAt(CPoint point, CBCGProp::ClickArea& area);
    // Moves the top row by nRows (clamped); the open edit is taken first.
    void ScrollRows(int nRows);

    std::vector<std::unique_ptr<CBCGProp>> m_lstProps;
    CBCGProp* m_pSel = nullptr;
    HFONT m_hFont = nullptr;
    CFont m_fontBold;
    CScrollBar m_wndScrollVert;
    BOOL m_bEndingEdit = FALSE;
    UINT m_nEditSession = 0;  // counts opened editors, to match posted closings
};
