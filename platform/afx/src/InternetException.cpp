/*
 * Carries a WinINet error code as an exception and turns it into text. AfxThrowInternetException
 * creates the exception; GetErrorMessage then tries the server's own answer, the message table of
 * wininet.dll and the system's table, in that order, until one gives text.
 */
#include "afxinet.h"

#include <vector>

namespace {

CString MessageText(HMODULE module, DWORD error)
{
    DWORD source = module != nullptr ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM;
    char buf[1024];
    // No arguments are passed, so inserts such as %1 have to be ignored. On failure n is 0 and the
    // text comes out empty.
    DWORD n = FormatMessageA(source | FORMAT_MESSAGE_IGNORE_INSERTS, module, error, 0, buf, sizeof(buf), nullptr);
    CString text(buf, static_cast<int>(n));
    // System messages end in a line break, which is cut off here.
    text.TrimRight();
    return text;
}

// The last answer of an FTP or gopher server on this thread.
CString LastResponseInfo()
{
    DWORD error = 0;
    DWORD length = 0;
    // The call without a buffer just measures. Success means there is no text to fetch, and an
    // error other than a short buffer ends the attempt.
    if (InternetGetLastResponseInfoA(&error, nullptr, &length) || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return CString();
    std::vector<char> buf(length + 1);
    length = static_cast<DWORD>(buf.size());
    if (!InternetGetLastResponseInfoA(&error, buf.data(), &length))
        return CString();
    return CString(buf.data(), static_cast<int>(strnlen(buf.data(), buf.size())));
}

}  // namespace

IMPLEMENT_DYNAMIC(CInternetException, CException)

CInternetException::CInternetException(DWORD dwError) : m_dwContext(0), m_dwError(dwError)
{
}

BOOL CInternetException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError == nullptr || nMaxError == 0)
        return FALSE;
    *lpszError = 0;

    CString text;
    // This code says that the server sent its own explanation, which WinINet keeps per thread, so
    // it has to be read on the thread that failed.
    if (m_dwError == ERROR_INTERNET_EXTENDED_ERROR)
        text = LastResponseInfo();
    if (text.IsEmpty()) {
        if (m_dwError >= INTERNET_ERROR_BASE && m_dwError <= INTERNET_ERROR_LAST)
            text = MessageText(GetModuleHandleA("wininet.dll"), m_dwError);
        if (text.IsEmpty())
            text = MessageText(nullptr, m_dwError);
    }
    if (text.IsEmpty())
        return FALSE;
    // Copies at most nMaxError - 1 characters and always terminates: a size of 10 leaves 9
    // characters of text.
    lstrcpynA(lpszError, text, static_cast<int>(nMaxError));
    return TRUE;
}

void AFXAPI AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError)
{
    // Zero stands for the thread's last error, which is read before the allocation below can
    // change it.
    if (dwError == 0)
        dwError = GetLastError();
    CInternetException* e = new CInternetException(dwError);
    e->m_dwContext = dwContext;
    throw e;
}
