#include "KorFileColumns.h"

#include "KORFileTool.h"
#include "KorAppHelpers.h"
#include "KorTimeText.h"

#include <algorithm>
#include <numeric>

namespace {
const UINT kColumnTitles[] = {30294, 30295, 30296, 30297, 30298};
const DWORD kModifiedFlags = KOR_TIMETEXT_DATE | KOR_TIMETEXT_TIME | KOR_TIMETEXT_SECONDS | KOR_TIMETEXT_FULL_YEAR;

CString SampleText(int nKind)
{
    if (nKind == KOR_FILECOLUMN_SIZE)
        return CKORFileTool::FormatSizeKB(1048576);
    if (nKind == KOR_FILECOLUMN_MODIFIED) {
        FILETIME now = {};
        GetSystemTimeAsFileTime(&now);
        return KorFormatModifiedTime(now);
    }
    return CString();
}
}  // namespace

CString KorFormatModifiedTime(const FILETIME& time)
{
    char text[KOR_FILETIME_TEXT_SIZE] = {};
    const auto value = static_cast<LONGLONG>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    return KorFormatFileTime(text, value, kModifiedFlags);
}

CString KorFileColumnTitle(int nKind)
{
    return LoadModuleString(kColumnTitles[nKind]);
}

int KorMeasureFileColumn(CDC* pDC, int nKind)
{
    const int nTitle = pDC->GetTextExtent(KorFileColumnTitle(nKind)).cx;
    const int nSample = pDC->GetTextExtent(SampleText(nKind)).cx;
    return std::max(nTitle, nSample) + 2;
}

void KorShareSpareWidth(std::vector<int>& widths, int nClientWidth, int nScrollWidth,
                        const std::vector<size_t>& growing)
{
    const int nUsed = std::accumulate(widths.begin(), widths.end(), 0) + nScrollWidth;
    if (nUsed >= nClientWidth || growing.empty())
        return;
    const int nShare = (nClientWidth - nUsed) / static_cast<int>(growing.size());
    for (size_t column : growing)
        widths[column] += nShare;
}

CString KorLabelWithFilter(const CString& label, const CString& filter)
{
    if (label.Right(1) != ":" || filter.IsEmpty())
        return label;
    CString text = label;
    text.Replace(":", " (" + filter + "):");
    return text;
}
