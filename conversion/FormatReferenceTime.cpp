/*
 * Formats a duration in a stack buffer and returns it as a CString.
 */
#include "ConvertInfo.h"

#include <KorTimeText.h>

CString FormatReferenceTime(LONGLONG time, DWORD flags)
{
    char text[KOR_DURATION_TEXT_SIZE];
    return KorFormatDuration(text, time, flags);
}
