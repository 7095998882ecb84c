/*
 * Converts between byte counts and the texts a user sees or types. Formatting looks for an exact
 * unit or cuts to whole megabytes; parsing goes digit by digit and checks the range before each
 * multiplication.
 */
#include "KorSizeTexts.h"

#include "KorAppHelpers.h"

#include <climits>

namespace {

const UINT IDS_CUSTOM = 28066;
const UINT IDS_MB = 30016;
const UINT IDS_CUSTOM_B = 30158;
const UINT IDS_CUSTOM_KB = 30175;
const UINT IDS_CUSTOM_MB = 30184;
const UINT IDS_CUSTOM_GB = 30211;

// The string's "%d" takes a 64-bit number.
CString FormatNumber(UINT nFormatId, LONGLONG number)
{
    CString format = LoadModuleString(nFormatId);
    // A plain "%d" would read only 32 bits of the number.
    format.Replace("%d", "%I64d");
    CString text;
    text.Format(format, number);
    return text;
}

}  // namespace

CString KorFormatCustomSize(LONGLONG size)
{
    if (size <= 0)
        return LoadModuleString(IDS_CUSTOM);
    const UINT units[] = {IDS_CUSTOM_B, IDS_CUSTOM_KB, IDS_CUSTOM_MB};
    for (UINT nFormatId : units) {
        // A remainder means the next unit would not be exact, so 1572864 becomes 1536 kB and not
        // 1.5 MB.
        if (size % 1024 != 0)
            return FormatNumber(nFormatId, size);
        size /= 1024;
    }
    return FormatNumber(IDS_CUSTOM_GB, size);
}

CString KorFormatSizeMB(ULONGLONG size)
{
    CString text;
    text.Format("%I64u %s", size / 1048576, static_cast<LPCSTR>(LoadModuleString(IDS_MB)));
    return text;
}

bool KorParseSizeInUnit(LPCSTR text, int unit, LONGLONG& size)
{
    if (unit < KorUnitBytes || unit > KorUnitGigabytes)
        return false;
    // The unit's position is its power of 1024: megabytes, at 2, give 1 << 20.
    const LONGLONG factor = 1LL << (10 * unit);
    LONGLONG number = 0;
    for (const char* p = text; *p != 0; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        const int digit = *p - '0';
        // Tested before multiplying, because signed overflow is undefined and could not be
        // detected afterwards.
        if (number > (LLONG_MAX - digit) / 10)
            return false;
        number = number * 10 + digit;
    }
    if (number > LLONG_MAX / factor)
        return false;
    size = number * factor;
    return true;
}
