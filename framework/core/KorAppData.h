// Where the program keeps its data files: beside the program, or for a
// restricted user in the user's application-data folder.
#pragma once

#include <afx.h>

// The special folder, then with company the registry company name, then the
// application's data name, with a trailing backslash; created when asked.
CString KorGetAppDataFolder(int csidl, BOOL create, BOOL withCompany);
CString KorGetLocalAppDataFolder();
// The default folder of the trace files (not created).
CString KorGetTraceFolder();
// The path of a data file; for a restricted user the program folder's copy is
// copied to the user's folder on first use (never overwriting).
CString KorGetDataFilePath(LPCSTR fileName, BOOL copyDefault);
