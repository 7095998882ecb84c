// The kinds of bars and the header control whose backgrounds the visual
// manager paints.
#pragma once

#include <afxcmn.h>

class CBCGControlBar : public CWnd
{
    DECLARE_DYNAMIC(CBCGControlBar)
public:
    BOOL IsHorizontal() const { return m_bHorizontal; }

    BOOL m_bHorizontal = TRUE;
};

class CBCGToolBar : public CBCGControlBar
{
    DECLARE_DYNAMIC(CBCGToolBar)
};

class CBCGPopupMenuBar : public CBCGToolBar
{
    DECLARE_DYNAMIC(CBCGPopupMenuBar)
};

class CBCGHeaderCtrl : public CHeaderCtrl
{
    DECLARE_DYNAMIC(CBCGHeaderCtrl)
public:
    // Shows the sort arrow (up when ascending) on that column and on no
    // other; -1 clears every arrow. The item's other format flags stay.
    void SetSortColumn(int iColumn, BOOL bAscending = TRUE);
};
