/*
 * Fills in default flags and writes path only after a successful choice, so cancelling leaves the
 * caller's folder unchanged.
 */
#include "KorBrowseForFolder.h"

#include <KORFileTool.h>

#include <shlobj.h>

bool KorBrowseForFolder(LPCSTR title, UINT flags, CString& path, HWND hOwner)
{
    if (flags == 0)
        flags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;
    CString chosen;
    if (!CKORFileTool::BrowseForFolder(title, path, chosen, hOwner, flags))
        return false;
    path = chosen;
    return true;
}
