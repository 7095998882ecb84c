/*
 * Plain functions over the values the caller passes in, with no state kept between calls.
 * SplitSizeEntries fills the size list, and ReselectSplitSize finds the earlier choice in the
 * refilled one; both count on index 0 being the unlimited entry.
 */
#include "ConvertPageRules.h"

#include "ConversionResource.h"

#include <KorAppHelpers.h>
#include <KorFileFilter.h>

#include <shlwapi.h>

bool IsSupportedMediaFileOf(LPCSTR lpszPath, LPCSTR lpszExtensions)
{
    // A name without an extension, or a list without one, takes nothing.
    return *PathFindExtensionA(lpszPath) != '\0' && !KorFilterExtensions(lpszExtensions).empty() &&
           KorFileFilterAccepts(lpszExtensions, lpszPath);
}

bool IsDeleteEnabled(const std::vector<long>& selectedKinds)
{
    // Without this test an empty selection would pass the loop and enable the button.
    if (selectedKinds.empty())
        return false;
    for (long kind : selectedKinds) {
        if (kind != ConvertKindFile)
            return false;
    }
    return true;
}

bool ApplyPreviewMarker(int code, LONGLONG position, LONGLONG& start, LONGLONG& end)
{
    switch (code) {
    case 3:
        start = position;
        return true;
    case 4:
        end = position;
        return true;
    case 5:
        start = position;
        end = position;
        return true;
    default:
        return false;
    }
}

std::vector<SplitSizeEntry> SplitSizeEntries(DWORD fitToMB)
{
    // The limit is inclusive, so the fit-to size itself is left out: 64 gives 63 and the list ends
    // at 32.
    const DWORD limit = fitToMB == 0 ? 2047 : fitToMB - 1;
    std::vector<SplitSizeEntry> entries{{LoadModuleString(IDS_CONVERT_UNLIMITED), 0}};
    const CString format = LoadModuleString(IDS_CONVERT_SIZE_MB);
    for (DWORD size = 16; size <= limit; size *= 2) {
        CString text;
        text.Format(format, static_cast<int>(size));
        entries.push_back({text, size});
    }
    return entries;
}

int ReselectSplitSize(const std::vector<DWORD>& values, DWORD previous)
{
    // Index 0 is not compared, since it is also the answer without a match.
    for (int i = static_cast<int>(values.size()) - 1; i >= 1; --i) {
        if (values[i] == previous)
            return i;
    }
    return 0;
}
