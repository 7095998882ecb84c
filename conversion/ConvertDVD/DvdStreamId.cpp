/*
 * Reads the stream id out of a text by cutting out the last parenthesised part, then parsing it
 * digit by digit.
 */
#include "DvdStreamId.h"

DWORD ParseHexNumber(LPCSTR pszText)
{
    if (pszText[0] == '0' && pszText[1] == 'X')
        pszText += 2;
    DWORD value = 0;
    for (; *pszText != '\0'; ++pszText) {
        const char ch = *pszText;
        DWORD digit = 0;
        if (ch >= '0' && ch <= '9')
            digit = static_cast<DWORD>(ch - '0');
        else if (ch >= 'A' && ch <= 'F')
            digit = static_cast<DWORD>(ch - 'A' + 10);
        else
            break;
        value = value * 16 + digit;
    }
    return value;
}

DWORD ParseStreamId(const CString& text)
{
    const int open = text.ReverseFind('(');
    const int close = text.ReverseFind(')');
    if (open < 0 || close <= open + 1)
        return 0;
    CString number = text.Mid(open + 1, close - open - 1);
    number.Trim();
    // ParseHexNumber knows only upper-case digits and "0X"; "(0x80)" becomes "0X80" and gives 8 *
    // 16 + 0 = 128.
    number.MakeUpper();
    return ParseHexNumber(number);
}
