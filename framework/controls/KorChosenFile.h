// The record of an entry in the file chooser's list of chosen files or
// folders, and what its row and the total show.
#pragma once

#include <afx.h>

struct ChosenFile
{
    CString path;
    bool bFolder = false;
    // The shell's system small icon, -1 when it has none.
    int nIcon = -1;
    // For a folder the files directly in it, without its sub-folders.
    ULONGLONG size = 0;
    // Zero for folders.
    FILETIME lastWrite = {};
};

// The record of an existing file or folder (an unreadable size is 0).
ChosenFile KorMakeChosenFile(LPCSTR path);

// The texts of a chosen row's columns after the icon.
struct ChosenFileTexts
{
    CString name;    // "*.*" for a folder, else the file name with extension
    CString folder;  // a folder's own path, else the folder of the file
    CString size;
    CString modified;  // empty for folders
};
ChosenFileTexts KorChosenFileTexts(const ChosenFile& file);

// "Total: " and the shell's text of the byte count.
CString KorChosenTotalText(ULONGLONG total);
