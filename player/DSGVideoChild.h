// The child window in which the video renderer shows its picture. Where no
// picture covers it (no file, or before the first frame) it shows the
// background that the player gives its static children, like the rest of
// the video area.
#pragma once

#include <afxwin.h>

class CDSGVideoChild : public CStatic
{
protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
