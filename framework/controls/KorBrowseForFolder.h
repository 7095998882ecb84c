// The shell's folder browser, opened on a folder.
#pragma once

#include <afx.h>

// Flags 0 stand for BIF_RETURNONLYFSDIRS, BIF_EDITBOX, BIF_NEWDIALOGSTYLE and
// BIF_NONEWFOLDERBUTTON; the browser starts at path and the chosen folder
// replaces it. False when cancelled or when the choice has no file-system path.
bool KorBrowseForFolder(LPCSTR title, UINT flags, CString& path, HWND hOwner);
