// The list view's own label edit while it edits a cell of the list control
// with in-cell editors: every move or size lands on the cell.
#pragma once

#include <afxwin.h>

class CXListEdit : public CEdit
{
    DECLARE_DYNAMIC(CXListEdit)
public:
    CXListEdit() = default;

    // Where the edit stays, in the list's client coordinates.
    int m_x = 0;
    int m_y = 0;
    int m_cx = 0;
    int m_cy = 0;

protected:
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    DECLARE_MESSAGE_MAP()
};
