// The component pack's frame window: the base of the program's main frame.
#pragma once

#include <afxwin.h>

class CBCGFrameWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(CBCGFrameWnd)
};
