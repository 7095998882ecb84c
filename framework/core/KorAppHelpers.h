// Helpers that every part of the program uses.
#pragma once

#include <afx.h>

// A text of the string table of the module that holds the program's code; empty when missing.
CString LoadModuleString(UINT nID);
// That text used as a printf format for the arguments.
CString FormatModuleString(UINT nID, ...);
// Whether the attributes of the path can be read (any file or folder).
bool FileExists(LPCSTR path);
// Drive and folder of the running program, with the trailing backslash.
CString GetExeFolder();
// Drive and folder of a path, with the trailing backslash.
CString GetPathFolder(LPCSTR path);
