// Path operations on strings, through the shell's path functions.
#pragma once

#include <afx.h>

BOOL KorPathAppend(CString& path, LPCSTR more);
BOOL KorPathRemoveFileSpec(CString& path);
BOOL KorPathRenameExtension(CString& path, LPCSTR extension);
BOOL KorPathStripToRoot(CString& path);
// Puts the file name of the path behind the folder.
BOOL KorPathReplaceFileName(CString& path, LPCSTR folder);
// WM_SETFONT with the font (or none).
void KorSetWindowFont(HFONT font, HWND hWnd, BOOL redraw);
