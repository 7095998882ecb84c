/*
 * Converts the remembered splitter layout to and from text, shares out a length among panes, and
 * picks the scroll bars to leave out. The division works in place on the caller's slots: it first
 * sets the wished sizes, then walks left to right, reducing the rest as it goes.
 */
#include "KorSplitterLayout.h"

#include <algorithm>
#include <climits>
#include <cstdio>

KorSplitterLayoutValue KorSplitterLayoutValue::Parse(const CString& text)
{
    KorSplitterLayoutValue value;
    // Set before scanning, since numbers that sscanf does not reach keep their value: "2" alone
    // gives 2 150 -1 150.
    value.nFirstSize = 150;
    value.nSecondSize = 150;
    std::sscanf(text, "%d %d %d %d", &value.nHiddenCol, &value.nFirstSize, &value.nHiddenRow, &value.nSecondSize);
    return value;
}

CString KorSplitterLayoutValue::Format() const
{
    auto size = [](int n) { return n == -1 ? 100 : n; };
    CString text;
    text.Format("%d %d %d %d", nHiddenCol, size(nFirstSize), nHiddenRow, size(nSecondSize));
    return text;
}

void KorDivideSplitterSpace(CBCGSplitterWnd::CRowColInfo* pSlots, int nCount, int nSize, int nGap)
{
    if (nCount <= 0)
        return;
    for (int i = 0; i < nCount - 1; ++i)
        pSlots[i].nCurSize = pSlots[i].nIdealSize < pSlots[i].nMinSize ? 0 : pSlots[i].nIdealSize;
    // Larger than any rest, so the last slot is cut to exactly what remains.
    pSlots[nCount - 1].nCurSize = INT_MAX;

    int rest = std::max(nSize, 0);
    for (int i = 0; i < nCount; ++i) {
        CBCGSplitterWnd::CRowColInfo& slot = pSlots[i];
        if (rest == 0) {
            slot.nCurSize = 0;
            continue;
        }
        // With size 170, gap 6, ideal 150 and a second minimum of 20, 14 remain for the second
        // slot; the first becomes 150 + 14 + 2 = 166. The first slot has none before it and is cut
        // to the rest even below its minimum.
        if (i > 0 && rest < slot.nMinSize) {
            // Too small to show: the previous slot takes the rest and the bar.
            pSlots[i - 1].nCurSize += rest + 2;
            slot.nCurSize = 0;
            rest = 0;
        } else if (slot.nCurSize > rest) {
            slot.nCurSize = rest;
            rest = 0;
        } else {
            rest -= slot.nCurSize;
        }
        if (i == nCount - 1)
            continue;
        // No room is left beyond the bar, so the later slots get 0. With 4 left after a slot of
        // 150 and a gap of 6, the slot becomes 154 - 4 = 150.
        if (rest <= nGap) {
            slot.nCurSize += rest;
            if (slot.nCurSize > nGap - 2)
                slot.nCurSize -= nGap - 2;
            rest = 0;
        } else {
            rest -= nGap;
        }
    }
}

bool KorSplitterSuppressesScrollBar(int nMode, UINT nID)
{
    const bool bFirst = nID == AFX_IDW_HSCROLL_FIRST || nID == AFX_IDW_VSCROLL_FIRST;
    const bool bSecond = nID == AFX_IDW_HSCROLL_FIRST + 1 || nID == AFX_IDW_VSCROLL_FIRST + 1;
    switch (nMode) {
    case 0:
        return bFirst;
    case 1:
        return bSecond;
    case 42:
        return bFirst || bSecond;
    default:
        return false;
    }
}
