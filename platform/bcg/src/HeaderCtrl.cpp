/*
 * Shows the sort arrow on one header column and removes it from the others; an index of no column,
 * such as -1, clears them all.
 */
#include "BCGControlBars.h"

void CBCGHeaderCtrl::SetSortColumn(int iColumn, BOOL bAscending)
{
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        HDITEM item = {};
        item.mask = HDI_FORMAT;
        if (!GetItem(i, &item))
            continue;
        const int fmt = item.fmt;
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == iColumn)
            item.fmt |= bAscending ? HDF_SORTUP : HDF_SORTDOWN;
        // Writing back only changed formats spares the header needless repainting.
        if (item.fmt != fmt)
            SetItem(i, &item);
    }
}
