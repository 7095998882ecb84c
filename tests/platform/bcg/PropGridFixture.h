// A property list inside an owner window that records the changes the list
// reports, filled like a page's title grid: a title group with choices, a
// collapsed description group (a disabled row, a limited edit, a year with
// an edit mask), a chapters group with check items, and a second title.
// The helpers send the messages that a user's clicks and keys produce.
#pragma once

#include "PropTestItems.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

class CGridOwner : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::vector<std::pair<WPARAM, CBCGProp*>> notices;
};

class PropGrid : public testing::Test
{
protected:
    static const UINT kGridId = 1396;

    void SetUp() override;

    // The value as text.
    static CString ValueOf(CBCGProp* pProp) { return pProp->FormatProperty(); }
    // The open in-place edit or drop-down list (a shown child of the grid), or null.
    HWND InPlaceWindow(LPCSTR lpszClass) const;
    std::vector<CBCGProp*> Rows() const { return grid.GetVisibleRows(); }
    // Whether the scroll bar is shown (the owner itself stays hidden).
    bool ScrollBarShown() { return (grid.GetScrollBar().GetStyle() & WS_VISIBLE) != 0; }

    void Click(CPoint point);
    void RightClick(CPoint point);
    void DoubleClick(CPoint point);
    void Key(HWND hWnd, UINT nVirtKey);
    void Type(HWND hWnd, LPCSTR lpszText);
    // Serves the posted messages of the thread.
    static void Pump();

    CGridOwner owner;
    CTestGrid grid;
    CTestCheckGroup* title = nullptr;
    CBCGProp* naming = nullptr;
    CBCGProp* description = nullptr;
    CBCGProp* titleRow = nullptr;
    CTestLimitedEdit* artist = nullptr;
    CBCGProp* year = nullptr;
    CBCGProp* chapters = nullptr;
    CTestCheckItem* intro = nullptr;
    CTestCheckItem* song = nullptr;
    CBCGProp* second = nullptr;
    CBCGProp* count = nullptr;
};
