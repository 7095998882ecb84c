// The one owner of the program's icons: the first icon of the program file
// and the program's icon resources, each loaded once on first use and
// destroyed when the process ends. Windows, boxes and the notification area
// borrow them and never destroy them.
#pragma once

#include <afx.h>

class CKorProgramIcons
{
public:
    // The first icon of the program file, large or small; null when the file has none.
    static HICON GetFileIcon(bool bSmall);
    // The program's icon resource at the default icon size; null when missing.
    static HICON GetResourceIcon(UINT nIconId);
};
