/*
 * Formats a time with strftime, doubling a 256-byte buffer after each zero return; if 8192 bytes
 * also fail, the result is empty.
 */
#include "TimeFormat.h"

#include <vector>

CString AfxFormatTm(LPCSTR pszFormat, const struct tm* ptm)
{
    if (pszFormat == nullptr || *pszFormat == 0 || ptm == nullptr)
        return CString();
    std::vector<char> buf(256);
    for (;;) {
        size_t n = strftime(buf.data(), buf.size(), pszFormat, ptm);
        if (n > 0 || buf.size() > 4096)
            return CString(buf.data(), static_cast<int>(n));
        buf.resize(buf.size() * 2);
    }
}
