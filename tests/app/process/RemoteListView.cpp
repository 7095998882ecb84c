/*
 * Reads another process's list view by sending it list messages whose structures lie in a
 * RemoteBlock, and clicks its rows with real mouse input. Names and searches are built on the cell
 * reader, clicks on the row's label rectangle turned into screen coordinates. When no block can be
 * had, a text comes back empty and a rectangle empty, so a click then reports false.
 */
#include "RemoteListView.h"

#include "RemoteBlock.h"
#include "UserInput.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace processtests {

namespace {

const size_t kTextRoom = 1024;

}  // namespace

int ListRowCount(HWND hList)
{
    return static_cast<int>(SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0));
}

int SelectedListRow(HWND hList)
{
    // Starting from -1 includes row 0 in the search.
    return static_cast<int>(SendMessageA(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::string ListCellText(HWND hList, int row, int column)
{
    // The block holds the item structure first and the room for its text right behind it.
    RemoteBlock block(hList, sizeof(LVITEMA) + kTextRoom);
    if (!block.Valid())
        return std::string();
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = column;
    // The control writes through this pointer, so it has to be an address in its own process.
    item.pszText = block.At(sizeof(LVITEMA));
    item.cchTextMax = static_cast<int>(kTextRoom);
    block.Write(0, &item, sizeof(item));
    // Ends the text room at once, so an unanswered message reads as an empty text.
    const char zero = 0;
    block.Write(sizeof(LVITEMA), &zero, 1);
    SendMessageA(hList, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(block.At(0)));
    char text[kTextRoom] = {};
    // One byte less than the buffer, so its last zero always ends the string.
    block.Read(sizeof(LVITEMA), text, sizeof(text) - 1);
    return text;
}

std::vector<std::string> ListRowNames(HWND hList)
{
    std::vector<std::string> names;
    for (int row = 0, count = ListRowCount(hList); row < count; ++row)
        names.push_back(ListCellText(hList, row, 0));
    return names;
}

int FindListRow(HWND hList, const std::string& name)
{
    const std::vector<std::string> names = ListRowNames(hList);
    for (size_t row = 0; row < names.size(); ++row) {
        // Upper and lower case count as equal, and the first of several equal names wins.
        if (_stricmp(names[row].c_str(), name.c_str()) == 0)
            return static_cast<int>(row);
    }
    return -1;
}

RECT ListRowOnScreen(HWND hList, int row)
{
    RECT rect = {};
    RemoteBlock block(hList, sizeof(RECT));
    if (!block.Valid())
        return rect;
    // The message takes the wanted part of the row in the left field, then overwrites the
    // rectangle.
    RECT asked = {LVIR_LABEL, 0, 0, 0};
    block.Write(0, &asked, sizeof(asked));
    if (!SendMessageA(hList, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(block.At(0))))
        return rect;
    block.Read(0, &rect, sizeof(rect));
    MapWindowPoints(hList, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

namespace {

// A label from x 100 to 300 is hit at 112, one from 100 to 110 at its middle, 105.
bool RowPoint(HWND hList, int row, POINT* pPoint)
{
    SendMessageA(hList, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    const RECT rect = ListRowOnScreen(hList, row);
    if (IsRectEmpty(&rect))
        return false;
    // Inside the label, near its start: a label wider than the column still starts there.
    *pPoint = {rect.left + std::min<LONG>(12, (rect.right - rect.left) / 2), (rect.top + rect.bottom) / 2};
    return true;
}

}  // namespace

bool ClickListRow(HWND hList, int row)
{
    POINT point = {};
    if (!RowPoint(hList, row, &point))
        return false;
    ClickAt(point);
    return true;
}

bool DoubleClickListRow(HWND hList, int row)
{
    POINT point = {};
    if (!RowPoint(hList, row, &point))
        return false;
    DoubleClickAt(point);
    return true;
}

}  // namespace processtests
