/*
 * Supplies the exception classes with their messages and the helper functions that throw them.
 * Exceptions are thrown as pointers to heap objects, so a handler catches a pointer and ends with
 * Delete, which frees the object only if it is marked for that. Each GetErrorMessage builds its
 * text from a resource, the system or a fixed string and copies it into the caller's buffer.
 * ReportError shows that text, or a substitute if there is none.
 */
#include "afxwin.h"

namespace {

BOOL CopyMessage(LPCSTR text, LPSTR lpszError, UINT nMaxError)
{
    if (lpszError == nullptr || nMaxError == 0)
        return FALSE;
    // The copy is cut to fit and still ends with a zero. With a buffer of 8, "Out of memory."
    // becomes "Out of ", which is 7 characters and the terminator.
    lstrcpynA(lpszError, text, static_cast<int>(nMaxError));
    return TRUE;
}

CString SystemText(LONG lOsError)
{
    char buf[512] = "";
    // Inserts are ignored because no arguments are passed for placeholders such as %1 in system
    // messages.
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(lOsError), 0, buf, sizeof(buf), nullptr) == 0)
        return CString();
    CString s(buf);
    // System messages end with a line break, which would spoil a combined text.
    s.TrimRight();
    return s;
}

}  // namespace

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

void CException::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    // The outputs are cleared even though the result is FALSE, so a caller that ignores the result
    // does not read stale data.
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError != nullptr && nMaxError > 0)
        *lpszError = 0;
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID)
{
    char text[512] = "";
    CString message;
    // The exception's own text comes first, then the caller's string resource, then a fixed
    // sentence.
    if (GetErrorMessage(text, sizeof(text)))
        message = text;
    else if (nMessageID != 0)
        message.LoadString(nMessageID);
    else
        message = "An unsupported operation was attempted.";
    return AfxMessageBox(message, nType);
}

BOOL CSimpleException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    CString text;
    // A string resource takes precedence, and the built-in text covers both a missing id and a
    // failed load.
    if (m_nResourceID == 0 || !text.LoadString(m_nResourceID))
        text = m_pszDefault;
    return CopyMessage(text, lpszError, nMaxError);
}

CMemoryException::CMemoryException()
{
    // Only a pointer to a literal is kept, so the text needs no copy and no freeing; the classes
    // below do the same.
    m_pszDefault = "Out of memory.";
}
CNotSupportedException::CNotSupportedException()
{
    m_pszDefault = "An unsupported operation was attempted.";
}
CInvalidArgException::CInvalidArgException()
{
    m_pszDefault = "An invalid argument was encountered.";
}
CResourceException::CResourceException()
{
    m_pszDefault = "A required resource was unavailable.";
}
CUserException::CUserException()
{
    m_pszDefault = "The operation was cancelled.";
}

CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName)
{
}

// Reduces system error codes to the smaller set of causes. Several codes can share one, for
// instance ERROR_FILE_EXISTS and ERROR_WRITE_PROTECT both become accessDenied, so ThrowOsError
// passes the original code along as well. Codes not listed become genericException.
int PASCAL CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError) {
    case NO_ERROR:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_NAME:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
        return removeCurrentDir;
    case ERROR_CANNOT_MAKE:
        return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK:
        return badSeek;
    case ERROR_SHARING_VIOLATION:
        return sharingViolation;
    case ERROR_LOCK_VIOLATION:
        return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    default:
        return genericException;
    }
}

void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName)
{
    // A code of zero means success and returns normally, so code after this call can still run.
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    // Only a positive code is looked up. Otherwise, or if the system knows no text for it, the
    // general sentence is used.
    CString text = m_lOsError > 0 ? SystemText(m_lOsError) : CString();
    if (text.IsEmpty())
        text = "An unexpected file error occurred.";
    // The file name goes in front, giving for example "a.txt: An unexpected file error occurred."
    if (!m_strFileName.IsEmpty())
        text = m_strFileName + ": " + text;
    return CopyMessage(text, lpszError, nMaxError);
}

CArchiveException::CArchiveException(int cause, LPCSTR lpszArchiveName) : m_cause(cause), m_strFileName(lpszArchiveName)
{
}

BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    // The cause is used as the index, so the order of these texts must match the numeric values of
    // the causes.
    static const char* const texts[] = {
        "No error.",
        "An unexpected error occurred while reading or writing the archive.",
        "Tried to write to an archive opened for loading.",
        "Unexpected end of file while reading the archive.",
        "Tried to read from an archive opened for storing.",
        "The archive is in an invalid format.",
        "The archive contains an unexpected object.",
        "The archive contains an unexpected schema.",
        "The archive buffer is full.",
    };
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    // The table covers causes 0 to 8. Values outside it, such as -1 or 9, fall back to entry 1,
    // the general archive error.
    int cause = m_cause >= 0 && m_cause < static_cast<int>(sizeof(texts) / sizeof(texts[0])) ? m_cause : 1;
    CString text = texts[cause];
    if (!m_strFileName.IsEmpty())
        text = m_strFileName + ": " + text;
    return CopyMessage(text, lpszError, nMaxError);
}

void AFXAPI AfxThrowMemoryException()
{
    // Thrown by pointer like the others below, so a handler has to catch a pointer type such as
    // CException*.
    throw new CMemoryException;
}
void AFXAPI AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}
void AFXAPI AfxThrowInvalidArgException()
{
    throw new CInvalidArgException;
}
void AFXAPI AfxThrowResourceException()
{
    throw new CResourceException;
}
void AFXAPI AfxThrowUserException()
{
    throw new CUserException;
}

void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
{
    // The system code is stored beside the cause because GetErrorMessage takes its text from the
    // code.
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AFXAPI AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}
