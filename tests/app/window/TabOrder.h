// Test helper of the shell's window tests: the controls of a page in the
// order Tab reaches them, and whether that order reads the page from top to
// bottom and, within a row, from left to right.
#pragma once

#include <afxwin.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

// Ids of the page's controls from its first tab stop until Tab comes round.
inline std::vector<int> TabOrder(CWnd& page)
{
    std::vector<int> ids;
    const HWND hFirst = ::GetNextDlgTabItem(page.m_hWnd, nullptr, FALSE);
    for (HWND h = hFirst; h != nullptr && ids.size() < 100;) {
        ids.push_back(::GetDlgCtrlID(h));
        h = ::GetNextDlgTabItem(page.m_hWnd, h, FALSE);
        if (h == hFirst)
            break;
    }
    return ids;
}

// Controls whose tops differ by less than a row's slack share a row.
inline void ExpectReadingOrder(CWnd& page, const std::vector<int>& ids)
{
    const int nRowSlack = 6;
    for (size_t i = 1; i < ids.size(); ++i) {
        CRect before;
        CRect after;
        page.GetDlgItem(ids[i - 1])->GetWindowRect(before);
        page.GetDlgItem(ids[i])->GetWindowRect(after);
        const bool bSameRow = std::abs(after.top - before.top) < nRowSlack;
        EXPECT_TRUE(bSameRow ? after.left > before.left : after.top > before.top)
            << ids[i - 1] << " at " << before.left << "," << before.top << " comes before " << ids[i] << " at "
            << after.left << "," << after.top;
    }
}
