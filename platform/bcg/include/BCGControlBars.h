// The kinds of bars and the header control whose backgrounds the visual
// manager paints.
#pragma once

#include <afxcmn.h>

#include "BCGControlBar.h"
#include "BCGPopupMenuBar.h"
#include "BCGToolBar.h"
#include "BCGToolbarComboBoxButton.h"

class CBCGHeaderCtrl : public CHeaderCtrl
{
    DECLARE_DYNAMIC(CBCGHeaderCtrl)
public:
    // Shows the sort arrow (up when ascending) on that column and on no
    // other; -1 clears every arrow. The item's other format flags stay.
    void SetSortColumn(int iColumn, BOOL bAscending = TRUE);
};
