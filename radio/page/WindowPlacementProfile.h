// A window's placement kept in a profile section as the integers
// "wp.showCmd", "wp.flags", "wp.ptMinPosition.x/y", "wp.ptMaxPosition.x/y"
// and "wp.left/right/top/bottom" of the normal rectangle.
#pragma once

#include <afxwin.h>

// Every saved value replaces its counterpart in placement.
void KorLoadWindowPlacement(LPCSTR section, WINDOWPLACEMENT& placement);
void KorSaveWindowPlacement(LPCSTR section, const WINDOWPLACEMENT& placement);
// A placement whose fields are marked unset (length set, flags and showCmd 0xBAADF00D).
WINDOWPLACEMENT KorInitWindowPlacement();
// True when the normal rectangle meets the screen rectangle.
bool KorPlacementOnScreen(const WINDOWPLACEMENT& placement, const CRect& screen);
// Applies the saved placement to the window when it lies on the screen; true when applied.
bool KorRestoreWindowPlacement(CWnd& wnd, LPCSTR section);
