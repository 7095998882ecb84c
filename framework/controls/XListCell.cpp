/*
 * Gives each cell of a new row the row's colours, treats a negative column count as none, and
 * counts the living rows through constructor and destructor.
 */
#include "XListCell.h"

namespace {

int g_nAliveRows = 0;

}  // namespace

XListRow::XListRow(int nColumns, COLORREF crText, COLORREF crBack)
    : cells(static_cast<size_t>(nColumns > 0 ? nColumns : 0))
{
    for (XListCell& cell : cells) {
        cell.crText = crText;
        cell.crBack = crBack;
    }
    ++g_nAliveRows;
}

XListRow::~XListRow()
{
    --g_nAliveRows;
}

int XListRow::AliveCount()
{
    return g_nAliveRows;
}
