/*
 * Answers questions about an HTTP request handle: its headers, its status code and its URL. The
 * reading itself is inherited from CInternetFile, which is constructed in read mode.
 */
#include "afxinet.h"

#include "InternetOption.h"

#include <vector>

IMPLEMENT_DYNAMIC(CHttpFile, CInternetFile)

CHttpFile::CHttpFile(HINTERNET hFile, HINTERNET hSession, LPCSTR pstrObject, LPCSTR pstrServer, LPCSTR pstrVerb,
                     DWORD_PTR dwContext)
    : CInternetFile(hFile, hSession, pstrObject, pstrServer, dwContext, TRUE),
      m_strVerb(pstrVerb),
      m_strObject(pstrObject)
{
}

BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, LPVOID lpvBuffer, LPDWORD lpdwBufferLength, LPDWORD lpdwIndex) const
{
    return HttpQueryInfoA(m_hFile, dwInfoLevel, lpvBuffer, lpdwBufferLength, lpdwIndex);
}

// Retries with the size that WinINet reports: a header that needs 600 bytes fails with the first
// 256, the buffer grows to 600 and the next call fills it. On failure str stays empty.
BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, CString& str, LPDWORD lpdwIndex) const
{
    str.Empty();
    std::vector<char> buf(256);
    for (;;) {
        DWORD size = static_cast<DWORD>(buf.size());
        if (HttpQueryInfoA(m_hFile, dwInfoLevel, buf.data(), &size, lpdwIndex)) {
            str = CString(buf.data(), static_cast<int>(strnlen(buf.data(), size)));
            return TRUE;
        }
        // Without the size test, an answer that asks for no more room than it had would repeat the
        // loop forever.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size <= buf.size())
            return FALSE;
        buf.resize(size);
    }
}

BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, DWORD& dwResult, LPDWORD lpdwIndex) const
{
    DWORD size = sizeof(dwResult);
    // The flag makes WinINet convert the header text to a DWORD, so the fixed four-byte buffer is
    // enough.
    return HttpQueryInfoA(m_hFile, dwInfoLevel | HTTP_QUERY_FLAG_NUMBER, &dwResult, &size, lpdwIndex);
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& dwStatusCode) const
{
    return QueryInfo(HTTP_QUERY_STATUS_CODE, dwStatusCode);
}

CString CHttpFile::GetFileURL() const
{
    CString url;
    AfxQueryInternetOption(m_hFile, INTERNET_OPTION_URL, url);
    return url;
}
