// The component pack's list control: a click on a column header sorts the
// rows by that column (ascending first, then toggling), the header shows the
// sorted column's arrow, and with marking on the sorted column is painted in
// a colour of its own. Derived lists compare rows in OnCompareItems.
#pragma once

#include "BCGControlBars.h"

class CBCGListCtrl : public CListCtrl
{
    DECLARE_DYNAMIC(CBCGListCtrl)
public:
    CBCGListCtrl();
    ~CBCGListCtrl() override;

    // The list's header (attached on first use once the list view has made it).
    virtual CBCGHeaderCtrl& GetHeaderCtrl();

    // Paints the sorted column's background in m_clrSortedColumn.
    void EnableMarkSortedColumn(BOOL bMark = TRUE, BOOL bRedraw = TRUE);

    // Sorts the rows by the column (OnCompareItems, negated when descending)
    // and makes it the sorted column.
    virtual void Sort(int iColumn, BOOL bAscending = TRUE);
    // Makes the column the sorted one (-1: none) without sorting the rows.
    void SetSortColumn(int iColumn, BOOL bAscending = TRUE);
    int GetSortColumn() const { return m_iSortedColumn; }
    BOOL IsAscending() const { return m_bAscending; }

    // Compares two rows by their item data in a column: negative when the
    // first comes first, 0 when equal, positive after. The base finds all equal.
    virtual int OnCompareItems(LPARAM lParam1, LPARAM lParam2, int iColumn);

protected:
    void PreSubclassWindow() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSysColorChange();
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // The column whose cells take m_clrSortedColumn.
    BOOL IsMarkedSortedColumn(int iColumn) const
    {
        return m_bMarkSortedColumn && iColumn >= 0 && iColumn == m_iSortedColumn;
    }

    CBCGHeaderCtrl m_wndHeader;
    int m_iSortedColumn = -1;
    BOOL m_bAscending = TRUE;
    BOOL m_bMarkSortedColumn = FALSE;
    COLORREF m_clrSortedColumn = 0;

private:
    static int CALLBACK CompareProc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
    // Attaches m_wndHeader once the list view has its header.
    void InitHeader();
    void InitColors();
};
