/*
 * Reads a text option of a WinINet handle, starting with 256 bytes and growing the buffer to the
 * size WinINet reports.
 */
#include "InternetOption.h"

#include <vector>

BOOL AfxQueryInternetOption(HINTERNET hInternet, DWORD dwOption, CString& refString)
{
    refString.Empty();
    std::vector<char> buf(256);
    for (;;) {
        DWORD size = static_cast<DWORD>(buf.size());
        if (InternetQueryOptionA(hInternet, dwOption, buf.data(), &size)) {
            refString = CString(buf.data(), static_cast<int>(strnlen(buf.data(), size)));
            return TRUE;
        }
        // Goes on just when more room was really asked for, which keeps the loop finite.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size <= buf.size())
            return FALSE;
        buf.resize(size);
    }
}
