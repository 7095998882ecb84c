// Shell helpers around dragged and dropped files: a file's properties sheet
// and one drag image of a list control's selected rows. (Shortcuts are
// resolved by KorResolveShortcut, KorShortcut.h.)
#pragma once

#include <afxcmn.h>

#include <memory>

// Opens the shell's properties sheet of the file; the shell's answer.
BOOL KorShowFileProperties(LPCSTR lpszPath);
// One image of the selected rows from the first selected at or after the top
// row to the last visible one, as large as their bounds together (clipped to
// the client width), magenta transparent; none without a selected row there
// or when the bitmap cannot be made.
std::unique_ptr<CImageList> KorCreateListDragImage(CListCtrl* pList);
