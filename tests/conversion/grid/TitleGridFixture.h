// The title grid in a page window of its own that answers the grid's notices
// as the extraction page does (and records them), with a disc of three titles
// made by hand, and helpers that click, type and pick from the context menu.
#pragma once

#include <ConvertDVD/ConvertDvdTitleGrid.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

class CGridPage : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    ConvertDvdTitleGrid* grid = nullptr;
    LONG playerTitle = -1;
    std::vector<std::pair<WPARAM, CBCGProp*>> notices;
    std::vector<DvdGridReaction> reactions;
};

// Seconds in 100-ns units.
constexpr LONGLONG Sec(LONGLONG seconds)
{
    return seconds * 10000000;
}

// Title 1: 1:40 in two chapters, two streams. Title 2: the longest, 10:00 in
// three chapters (the first named "Intro"), three stream names but two ids.
// Title 3: 0:30, one chapter, no stream names.
std::vector<ConvertTitleInfo> ThreeTitles();

class TitleGrid : public testing::Test
{
protected:
    void SetUp() override;

    CCheckBoxGroupCustom* Title(int index);
    // The title's row at a position; its last two rows, the description and
    // the chapters group, and their rows.
    CBCGProp* Row(int title, int row);
    CBCGProp* Description(int title);
    CBCGProp* Chapters(int title);
    CBCGProp* DescriptionRow(int title, int row);
    CCheckBoxPropCustom* Chapter(int title, int chapter);
    static CString ValueOf(const CBCGProp* pProp) { return const_cast<CBCGProp*>(pProp)->FormatProperty(); }

    // Mouse and keys as the user gives them.
    void Click(CPoint point);
    void ClickBox(CBCGProp* pItem);
    void Type(HWND hWnd, LPCSTR lpszText);
    void Key(HWND hWnd, UINT nVirtKey);
    // Picks a value among the row's options by its drop-down list.
    void Choose(CBCGProp* pRow, LPCSTR lpszOption);
    // Right-clicks the title's name and picks the menu's item (0 or 1); the
    // menu's position on the screen goes to menuAt.
    void PickFromMenu(int title, int item, CPoint& menuAt, CPoint& clickedAt);
    // The shown in-place child of the grid with the class, or null.
    HWND InPlaceWindow(LPCSTR lpszClass);
    static void Pump();

    CGridPage page;
    ConvertDvdTitleGrid grid{&page};
    LONG longest = -1;
};
