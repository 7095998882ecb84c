// The splitter's arithmetic: the remembered layout value, the division of a
// width or height among columns or rows, and the scroll bars it leaves out.
#pragma once

#include <BCGSplitterWnd.h>

#include <vector>

// The profile value "hidden column, first size, hidden row, second size".
struct KorSplitterLayoutValue
{
    int nHiddenCol = -1;
    int nFirstSize = 100;
    int nHiddenRow = -1;
    int nSecondSize = 100;

    // Missing or unreadable numbers keep the defaults of "-1 150 -1 150".
    static KorSplitterLayoutValue Parse(const CString& text);
    // "%d %d %d %d", a size of -1 written as 100.
    CString Format() const;
};

// Divides nSize among the slots with nGap between them: every slot but the
// last takes its ideal size (0 below its minimum) while room is left, a
// slot for which less than its minimum remains gives that rest (+ 2) to the
// one before it, and the last takes what remains.
void KorDivideSplitterSpace(CBCGSplitterWnd::CRowColInfo* pSlots, int nCount, int nSize, int nGap);

// Scroll-bar modes: 0 leaves out the first column's and row's bars, 1 the
// second ones, 42 all four; any other mode keeps every bar.
bool KorSplitterSuppressesScrollBar(int nMode, UINT nID);
