// The report list control with in-cell editors: per-cell text and
// background colours, bold text, an image, a check box, a drop-down list, an
// in-place edit, a path shortened to fit, a tool tip and a value of the
// owner's. The control paints every cell itself; the list view keeps the
// texts, the selection, the focus and the scrolling. Row and column are
// zero-based; insert the columns before the rows.
//
// The owner hears of changes through three registered messages (wParam the
// row, lParam the column), sent or posted to the parent (else the owner):
// a toggled check box, an accepted drop-down choice (posted) and an accepted
// in-place edit. Timer ids 1 to 4 of the control are its own.
#pragma once

#include "XComboList.h"
#include "XListCell.h"
#include "XListEdit.h"

#include <BCGListCtrl.h>

#include <memory>
#include <unordered_map>

extern const UINT WM_XLISTCTRL_CHECKBOX_CLICKED;
extern const UINT WM_XLISTCTRL_COMBO_SELECTION;
extern const UINT WM_XLISTCTRL_END_LABEL_EDIT;

class CXListCtrl : public CBCGListCtrl
{
    DECLARE_DYNAMIC(CXListCtrl)
public:
    CXListCtrl();
    ~CXListCtrl() override;

    // Inserts a row with default cells (its first cell in the given colours,
    // else the window colours) and the first column's text, which is also
    // its tool tip; -1 for a negative row or when the row has no cells.
    int InsertItem(int nItem, LPCSTR lpszItem);
    int InsertItem(int nItem, LPCSTR lpszItem, COLORREF crText, COLORREF crBackground);
    // Frees the row's cells and deletes the row; 0 for no such row.
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    // The header's item count; 1 without a header window.
    int GetColumnCount() const;

    // Every operation on a cell answers 0 (getters of states -1) when the row
    // or column is out of range or the row has no such cell; a change
    // redraws the cell at once while redraw is on (SetRedraw), else it only
    // stores the change, which shows when redraw is turned on again.
    BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
    // Sets the text when one is given; the cell becomes black on white.
    BOOL SetItemTextDefaultColors(int nItem, int nSubItem, LPCSTR lpszText = nullptr);
    BOOL SetItemImage(int nItem, int nSubItem, int nImage);
    int GetItemImage(int nItem, int nSubItem) const;
    BOOL SetBold(int nItem, int nSubItem);
    BOOL SetCompactPath(int nItem, int nSubItem);
    BOOL SetEnabled(int nItem, BOOL bEnable);
    BOOL GetEnabled(int nItem) const;
    // -1 none, 0 unchecked, 1 checked, 2 checked and fixed (drawn pushed
    // flat). A header with a check image shows 2 when every row is checked, else 1.
    BOOL SetCheckbox(int nItem, int nSubItem, int nCheckedState);
    int GetCheckbox(int nItem, int nSubItem) const;
    int CountCheckedItems(int nSubItem) const;
    // Gives the cell a drop-down of the owner's strings (kept alive by the
    // owner while the row lives): nComboListHeight lines (0 or less: all),
    // the entry nInitialComboSel selected (0 when outside) and shown.
    BOOL SetComboBox(int nItem, int nSubItem, const CStringArray* psa, int nComboListHeight, int nInitialComboSel,
                     void* pCompanion = nullptr);
    // The index of the cell's text among its strings; -1 when none.
    int GetComboSelection(int nItem, int nSubItem) const;
    // Lets the user edit the cell in place: a click on it and another on the
    // same cell start the edit; with bNumeric only number-like text is taken.
    BOOL SetEdit(int nItem, int nSubItem, BOOL bNumeric = FALSE);
    // Opens the in-place edit on an editable cell as a second click would;
    // null when the cell is not editable or the edit does not open.
    CEdit* EditCell(int nItem, int nSubItem);
    // Selects and focuses only that row.
    BOOL SetCurSel(int nItem, BOOL bEnsureVisible = FALSE);
    int GetCurSel() const;
    // The owner's value of the row (its first cell's); wide enough for a pointer.
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetCellData(int nItem, int nSubItem) const;
    BOOL SetCellData(int nItem, int nSubItem, DWORD_PTR dwData);
    BOOL SetItemToolTipText(int nItem, int nSubItem, LPCSTR lpszToolTipText);
    // The list view's rectangle of the cell, except that the first column
    // ends where the second begins, and the icon area of a cell with an
    // image is at least a square of the row height.
    BOOL GetSubItemRect(int nItem, int nSubItem, int nArea, CRect& rect);

    // Over a cell's label: the whole client area as the tool, its text asked
    // for, and the id row x 1000 + column + 1; elsewhere -1.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    // Reads each row's text of the column once, then sorts the rows by
    // those texts (XListCompareCellTexts).
    void Sort(int iColumn, BOOL bAscending = TRUE) override;
    int OnCompareItems(LPARAM lParam1, LPARAM lParam2, int iColumn) override;

protected:
    void PreSubclassWindow() override;
    // Answers a tool tip's request with the tool tip text of the cell under
    // the mouse (at most 79 characters); an empty text leaves the request alone.
    virtual BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);

    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSysColorChange();
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnComboEscape(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnComboAccept(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnComboKeyDown(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetRedraw(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // Colours of a selected row that replace the highlight colours; false keeps them.
    virtual bool GetSelectedRowColors(COLORREF& crText, COLORREF& crBack) const { return false; }

    XListRow* GetRow(int nItem) const;
    // The cell when row and column are valid and the row has it, else null.
    // A list made with LVS_OWNERDATA has no rows: its subclass hands out the cells.
    virtual XListCell* GetCell(int nItem, int nSubItem) const;

private:
    void GetColors();
    // Changes a valid cell and, unless told not to, redraws it.
    template <typename Change>
    BOOL ChangeCell(int nItem, int nSubItem, Change change, bool bRedraw = true);
    void UpdateSubItem(int nItem, int nSubItem);
    void UpdateItem(int nItem);
    void FreeRow(int nItem);
    void FreeAllRows();
    // The window that hears of changes: the parent, else the owner.
    HWND NotifyTarget() const;
    // The row and column under a client point.
    BOOL HitCell(CPoint point, int& nItem, int& nSubItem);
    void ToggleCheckbox(int nItem, int nSubItem, XListCell& cell);
    // The check image of the column header (0 none, 1 unchecked, 2 checked).
    int GetHeaderCheckedState(int nSubItem) const;
    void SetHeaderCheckedState(int nSubItem, int nCheckedState);
    void UpdateHeaderCheckbox(int nSubItem);
    void PressComboButton(int nItem, int nSubItem, XListCell& cell);
    void ReleaseComboButton();
    void CancelComboList();
    void DestroyComboList();
    BOOL GetComboEntry(int& nCurrent, CString& strEntry) const;
    void OpenComboList(CDC* pDC, int nItem, int nSubItem, XListCell& cell, const CRect& rect);

    void DrawCell(CDC* pDC, NMLVCUSTOMDRAW* pDraw, int nItem, int nSubItem, XListCell& cell);
    void DrawComboCell(CDC* pDC, int nItem, int nSubItem, XListCell& cell, CRect rect, COLORREF crBack);
    void DrawCheckbox(CDC* pDC, int nItem, int nSubItem, const XListCell& cell, const CRect& rect, COLORREF crText);
    int DrawImage(CDC* pDC, const XListCell& cell, const CRect& rect, COLORREF crBack);
    void DrawCellText(CDC* pDC, int nItem, int nSubItem, const XListCell& cell, CRect rect, COLORREF crText);

    COLORREF m_crBtnFace = 0;
    COLORREF m_crBtnHighLight = 0;
    COLORREF m_crBtnShadow = 0;
    COLORREF m_crBtnText = 0;
    COLORREF m_crGrayText = 0;
    COLORREF m_crHighLight = 0;
    COLORREF m_crHighLightText = 0;
    COLORREF m_crWindow = 0;
    COLORREF m_crWindowText = 0;
    // The list view's redraw flag as SetRedraw last set it.
    bool m_bRedraw = true;

    // The drop-down in use.
    BOOL m_bComboButtonPressed = FALSE;
    int m_nComboItem = -1;
    int m_nComboSubItem = -1;
    CRect m_rectComboButton;
    std::unique_ptr<CXComboList> m_pComboList;
    CFont m_ComboFont;
    CString m_strRestoreText;  // the entry selected when the drop-down opened

    // The in-place edit.
    CXListEdit m_Edit;
    int m_nLastClickedItem = -1;
    int m_nEditSubItem = 0;
    BOOL m_bEditNumeric = FALSE;
    BOOL m_bStartingEdit = FALSE;  // the second click is starting the edit

    // While Sort runs: each row's text of the sorted column, by the row's item data.
    std::unordered_map<LPARAM, CString> m_SortKeys;
};
