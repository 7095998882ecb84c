// What the list control with in-cell editors keeps for each cell: colours,
// bold text, image, check box, drop-down, in-place edit, tool tip and the
// owner's value. A row's cells live as long as the row.
#pragma once

#include <afxwin.h>

#include <vector>

struct XListCell
{
    BOOL bEnabled = TRUE;  // the first cell's flag is the row's
    BOOL bBold = FALSE;
    int nImage = -1;  // index into the small image list; -1 none
    CString strToolTip;
    BOOL bHasCombo = FALSE;
    BOOL bComboPressed = FALSE;                   // the drop-down button is held down
    const CStringArray* pComboStrings = nullptr;  // the owner's; outlives the row
    void* pComboCompanion = nullptr;              // the owner's, never read
    int nComboHeight = 10;                        // visible lines of the drop-down
    int nComboInitial = 0;                        // shown when the text is empty
    int nComboCurrent = 0;                        // the last accepted choice
    COLORREF crText = 0;
    COLORREF crBack = 0;
    int nCheck = -1;  // -1 none, 0 unchecked, 1 checked, 2 checked and drawn pushed flat
    bool bCompactPath = false;
    DWORD_PTR dwCellData = 0;
    bool bEditable = false;
    bool bNumeric = false;  // the in-place edit takes only number-like text
};

// The cells of one row, one per column that existed when the row was inserted.
class XListRow
{
public:
    XListRow(int nColumns, COLORREF crText, COLORREF crBack);
    ~XListRow();
    XListRow(const XListRow&) = delete;
    XListRow& operator=(const XListRow&) = delete;

    // Rows alive in the process: each row is freed exactly once.
    static int AliveCount();

    std::vector<XListCell> cells;
};
