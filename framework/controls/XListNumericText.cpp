/*
 * Two scans decide: one must find a digit, the other no refused character; spaces and dots pass.
 */
#include "XListNumericText.h"

#include <cstring>

bool XListIsNumericText(LPCSTR lpszText)
{
    static const char refused[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ`~[]{}-_=+\\|'/?>,<";
    if (lpszText == nullptr || *lpszText == '\0')
        return false;
    return std::strpbrk(lpszText, "0123456789") != nullptr && std::strpbrk(lpszText, refused) == nullptr;
}
