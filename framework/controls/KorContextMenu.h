// A pop-up menu at the mouse cursor: through the component pack's context
// menu manager when there is one, else the system's.
#pragma once

#include <afxwin.h>

void KorShowPopupMenuAtCursor(CWnd* pOwner, CMenu* pPopup);
