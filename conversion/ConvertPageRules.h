// The conversion page's small decisions, apart from its window.
#pragma once

#include "ConvertInfo.h"

#include <vector>

// True when the path's extension is one of the list's, compared whole and
// without regard to case; the list as the file chooser reads it (".avi.mpg"
// or "*.avi;*.mpg").
bool IsSupportedMediaFileOf(LPCSTR lpszPath, LPCSTR lpszExtensions);

// The Del button: enabled for a selection of file rows only.
bool IsDeleteEnabled(const std::vector<long>& selectedKinds);

// A start marker (3), an end marker (4) or both markers (5) set at the
// position move the item's start and end; other codes change nothing.
// True when the code was a marker.
bool ApplyPreviewMarker(int code, LONGLONG position, LONGLONG& start, LONGLONG& end);

struct SplitSizeEntry
{
    CString text;
    DWORD sizeMB;
};

// "Unlimited" (0), then 16, 32, 64 ... MB below the fit-to size in MB
// (below 2048 when that is 0).
std::vector<SplitSizeEntry> SplitSizeEntries(DWORD fitToMB);

// The entry to select again after a refill: the one with the previous
// value, looked for from the last entry down to the second; else 0.
int ReselectSplitSize(const std::vector<DWORD>& values, DWORD previous);
