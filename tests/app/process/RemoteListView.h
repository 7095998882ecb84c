// A list view of another process: its rows read and clicked through memory
// lent in that process, as the list's messages carry pointers.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace processtests {

int ListRowCount(HWND hList);
// The first selected row, or -1.
int SelectedListRow(HWND hList);
std::string ListCellText(HWND hList, int row, int column);
// The first column's texts of every row.
std::vector<std::string> ListRowNames(HWND hList);
// The row whose first column has the text, or -1.
int FindListRow(HWND hList, const std::string& name);
// The row's label rectangle in screen coordinates; empty when it has none.
RECT ListRowOnScreen(HWND hList, int row);
// Scrolls the row into view and clicks (or double-clicks) its label.
bool ClickListRow(HWND hList, int row);
bool DoubleClickListRow(HWND hList, int row);

}  // namespace processtests
