// A click on a header item as the mouse gives it.
#pragma once

#include <afxcmn.h>

void ClickHeaderItem(CHeaderCtrl& header, int nItem);
