// The conversion page's list: selected rows of the focused list on the page's blue.
#pragma once

#include <XListCtrl.h>

class CConvertListCtrl : public CXListCtrl
{
protected:
    bool GetSelectedRowColors(COLORREF& crText, COLORREF& crBack) const override
    {
        if (::GetFocus() != m_hWnd)
            return false;
        crText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        crBack = RGB(103, 166, 207);
        return true;
    }
};
