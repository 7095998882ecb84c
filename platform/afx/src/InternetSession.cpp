/*
 * Owns a WinINet session handle, gives access to its options and opens URLs in it. The constructor
 * opens the handle or throws, and Close or the destructor ends it. OpenURL picks the class of the
 * file it returns: a plain CStdioFile for file URLs, a CHttpFile for HTTP requests and a
 * CInternetFile for the rest. The internet files use the session's handle, so the session should
 * stay open while they are in use.
 */
#include "afxinet.h"
#include "afxwinapp.h"

#include "InternetOption.h"

#include <shlwapi.h>

IMPLEMENT_DYNAMIC(CInternetSession, CObject)

CInternetSession::CInternetSession(LPCSTR pstrAgent, DWORD_PTR dwContext, DWORD dwAccessType, LPCSTR pstrProxyName,
                                   LPCSTR pstrProxyBypass, DWORD dwFlags)
    : m_dwContext(dwContext)
{
    if (pstrAgent == nullptr)
        pstrAgent = AfxGetAppName();
    m_hSession = InternetOpenA(pstrAgent, dwAccessType, pstrProxyName, pstrProxyBypass, dwFlags);
    // Throwing here means that a constructed session starts with a valid handle.
    if (m_hSession == nullptr)
        AfxThrowInternetException(m_dwContext);
}

CInternetSession::~CInternetSession()
{
    Close();
}

void CInternetSession::Close()
{
    // Clearing the handle makes a second Close, such as the destructor's, do nothing.
    if (m_hSession != nullptr) {
        InternetCloseHandle(m_hSession);
        m_hSession = nullptr;
    }
}

BOOL CInternetSession::QueryOption(DWORD dwOption, LPVOID lpBuffer, LPDWORD lpdwBufLen) const
{
    return InternetQueryOptionA(m_hSession, dwOption, lpBuffer, lpdwBufLen);
}

BOOL CInternetSession::QueryOption(DWORD dwOption, DWORD& dwValue) const
{
    DWORD size = sizeof(dwValue);
    return InternetQueryOptionA(m_hSession, dwOption, &dwValue, &size);
}

BOOL CInternetSession::QueryOption(DWORD dwOption, CString& refString) const
{
    return AfxQueryInternetOption(m_hSession, dwOption, refString);
}

BOOL CInternetSession::SetOption(DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength, DWORD dwFlags)
{
    // InternetSetOptionEx is needed just to pass flags, so plain calls go to the simpler function.
    if (dwFlags == 0)
        return InternetSetOptionA(m_hSession, dwOption, lpBuffer, dwBufferLength);
    return InternetSetOptionExA(m_hSession, dwOption, lpBuffer, dwBufferLength, dwFlags);
}

BOOL CInternetSession::SetOption(DWORD dwOption, DWORD dwValue, DWORD dwFlags)
{
    return SetOption(dwOption, &dwValue, sizeof(dwValue), dwFlags);
}

// Returns a new object that the caller has to delete. A null URL, a bad file path and a failed
// open are thrown, so null is not returned.
CStdioFile* CInternetSession::OpenURL(LPCSTR pstrURL, DWORD_PTR dwContext, DWORD dwFlags, LPCSTR pstrHeaders,
                                      DWORD dwHeadersLength)
{
    if (pstrURL == nullptr)
        AfxThrowInvalidArgException();
    // A context of 1 is a marker for the session's own context, not a value that is passed on.
    if (dwContext == 1)
        dwContext = m_dwContext;

    // Non-zero lengths make InternetCrackUrl point into the URL itself.
    URL_COMPONENTSA parts = {};
    parts.dwStructSize = sizeof(parts);
    parts.dwHostNameLength = 1;
    parts.dwUrlPathLength = 1;
    parts.dwExtraInfoLength = 1;
    // A URL that cannot be split is no error yet: InternetOpenUrl still gets to try it, and the
    // server and object names stay empty.
    const bool cracked = InternetCrackUrlA(pstrURL, 0, 0, &parts) != FALSE;

    // File URLs bypass WinINet: they are turned into a path and opened as a local file, in text
    // mode unless the binary transfer flag is set.
    if (cracked && parts.nScheme == INTERNET_SCHEME_FILE) {
        char path[MAX_PATH * 2];
        DWORD size = sizeof(path);
        if (FAILED(PathCreateFromUrlA(pstrURL, path, &size, 0)))
            AfxThrowFileException(CFileException::badPath, ERROR_BAD_PATHNAME, pstrURL);
        UINT mode = CFile::modeRead | CFile::shareDenyWrite |
                    ((dwFlags & INTERNET_FLAG_TRANSFER_BINARY) ? CFile::typeBinary : CFile::typeText);
        return new CStdioFile(path, mode);
    }

    HINTERNET hFile = InternetOpenUrlA(m_hSession, pstrURL, pstrHeaders, dwHeadersLength, dwFlags, dwContext);
    if (hFile == nullptr)
        AfxThrowInternetException(m_dwContext);

    CString server, object;
    if (cracked) {
        server = CString(parts.lpszHostName, static_cast<int>(parts.dwHostNameLength));
        object = CString(parts.lpszUrlPath, static_cast<int>(parts.dwUrlPathLength)) +
                 CString(parts.lpszExtraInfo, static_cast<int>(parts.dwExtraInfoLength));
    }
    DWORD handleType = 0;
    DWORD size = sizeof(handleType);
    // The type is asked of the opened handle rather than taken from the URL's scheme. If the query
    // fails, the plain CInternetFile below is used.
    if (InternetQueryOptionA(hFile, INTERNET_OPTION_HANDLE_TYPE, &handleType, &size) &&
        handleType == INTERNET_HANDLE_TYPE_HTTP_REQUEST)
        return new CHttpFile(hFile, m_hSession, object, server, "GET", dwContext);
    return new CInternetFile(hFile, m_hSession, object, server, dwContext, TRUE);
}
