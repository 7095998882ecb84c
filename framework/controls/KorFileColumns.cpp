/*
 * Measures the file chooser's list columns and builds the texts that name a filter's kinds. A
 * column's width is the wider of its title and a sample in the DC's current font, so the caller
 * selects the font before measuring. Spare width is then dealt out over widths that are already
 * known. The label is fitted by measuring too, and it shares one joining helper with the plain
 * kinds text.
 */
#include "KorFileColumns.h"

#include "KORFileTool.h"
#include "KorFileFilter.h"
#include "KorAppHelpers.h"
#include "KorTimeText.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace {
// Indexed by KorFileColumnKind, so the order must follow the enum's values and a kind must lie
// within 0 to 4.
const UINT kColumnTitles[] = {30294, 30295, 30296, 30297, 30298};
const DWORD kModifiedFlags = KOR_TIMETEXT_DATE | KOR_TIMETEXT_TIME | KOR_TIMETEXT_SECONDS | KOR_TIMETEXT_FULL_YEAR;

// The first kinds as "*.avi, *.mpg", then "..." when some are left out.
CString JoinKinds(const std::vector<CString>& extensions, size_t nShown)
{
    CString text;
    for (size_t i = 0; i < extensions.size() && i < nShown; ++i)
        text += CString(i > 0 ? ", *" : "*") + extensions[i];
    // Of three kinds .avi, .mpg and .wmv, nShown 2 gives "*.avi, *.mpg, ..." and nShown 0 the bare
    // "...".
    if (nShown < extensions.size())
        text += nShown > 0 ? ", ..." : "...";
    return text;
}

CString SampleText(int nKind)
{
    // The other kinds have no sample, so their title alone decides the width.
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
    // Widths 100 and 80 with a scroll bar of 20 use 200; in a client width of 301 two growing
    // columns get 50 each and 1 pixel stays unused.
    const int nUsed = std::accumulate(widths.begin(), widths.end(), 0) + nScrollWidth;
    if (nUsed >= nClientWidth || growing.empty())
        return;
    const int nShare = (nClientWidth - nUsed) / static_cast<int>(growing.size());
    for (size_t column : growing)
        widths[column] += nShare;
}

CString KorFilterKindsText(const CString& filter)
{
    return JoinKinds(KorFilterExtensions(filter), SIZE_MAX);
}

CString KorLabelWithFilter(const CString& label, const CString& filter, CDC* pDC, int nWidth)
{
    const std::vector<CString> extensions = KorFilterExtensions(filter);
    if (label.Right(1) != ":" || extensions.empty())
        return label;
    // The most whole kinds that fit, down to none but the ellipsis.
    for (size_t nShown = extensions.size();; --nShown) {
        CString text = label;
        text.Replace(":", " (" + JoinKinds(extensions, nShown) + "):");
        // Testing for 0 first ends the loop before the unsigned nShown could wrap; that last text
        // is returned even when it is wider than nWidth.
        if (nShown == 0 || pDC->GetTextExtent(text).cx <= nWidth)
            return text;
    }
}
