/*
 * Walks a directory listing with the Win32 find calls, staying one entry ahead of the caller.
 * FindFile opens the search and puts the first entry in m_next; FindNextFile then moves it to
 * m_found, which the getters read, so they report nothing until FindNextFile has run once. Close
 * ends the search and resets the flags, and both FindFile and the destructor call it.
 */
#include "afxfile.h"

IMPLEMENT_DYNAMIC(CFileFind, CObject)

CFileFind::CFileFind() = default;

CFileFind::~CFileFind()
{
    Close();
}

void CFileFind::Close()
{
    if (m_hContext != nullptr && m_hContext != INVALID_HANDLE_VALUE)
        FindClose(m_hContext);
    m_hContext = nullptr;
    m_bHasNext = FALSE;
    m_bHasFound = FALSE;
}

BOOL CFileFind::FindFile(LPCSTR pstrName, DWORD)
{
    Close();
    if (pstrName == nullptr)
        pstrName = "*.*";
    HANDLE h = FindFirstFileA(pstrName, &m_next);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    m_hContext = h;
    m_bHasNext = TRUE;

    // The root is the folder of the full search path.
    char full[MAX_PATH * 2];
    LPSTR filePart = nullptr;
    DWORD n = GetFullPathNameA(pstrName, sizeof(full), full, &filePart);
    // GetFullPathNameA returns the needed size when the buffer is too small, so a count outside
    // the buffer falls back to the pattern as given.
    CString root = (n > 0 && n < sizeof(full)) ? CString(full) : CString(pstrName);
    int slash = root.ReverseFind('\\');
    int other = root.ReverseFind('/');
    if (other > slash)
        slash = other;
    // A search for C:\*.* leaves C: here, and GetFilePath puts the backslash back.
    if (slash >= 0)
        root = root.Left(slash);
    else
        root.Empty();
    m_strRoot = root;
    return TRUE;
}

// FALSE means that no entry follows, not that this call gave none: with files A and B, the first
// call exposes A and returns TRUE, the second exposes B and returns FALSE. Callers must use the
// entry before they act on the result.
BOOL CFileFind::FindNextFile()
{
    if (!m_bHasNext)
        return FALSE;
    m_found = m_next;
    m_bHasFound = TRUE;
    m_bHasNext = ::FindNextFileA(m_hContext, &m_next);
    return m_bHasNext;
}

ULONGLONG CFileFind::GetLength() const
{
    // The high half is widened before the shift because it has only 32 bits; high 1 and low 0 give
    // 4294967296.
    return m_bHasFound ? (static_cast<ULONGLONG>(m_found.nFileSizeHigh) << 32) | m_found.nFileSizeLow : 0;
}

CString CFileFind::GetFileName() const
{
    return m_bHasFound ? CString(m_found.cFileName) : CString();
}

CString CFileFind::GetFilePath() const
{
    if (!m_bHasFound)
        return CString();
    CString path = m_strRoot;
    if (!path.IsEmpty() && path.Right(1) != "\\" && path.Right(1) != "/")
        path += '\\';
    return path + m_found.cFileName;
}

CString CFileFind::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // A dot in first place does not count as an extension, so ".profile" stays whole while
    // "a.tar.gz" gives "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

CString CFileFind::GetFileURL() const
{
    return m_bHasFound ? CString("file://") + GetFilePath() : CString();
}

CString CFileFind::GetRoot() const
{
    return m_strRoot;
}

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const
{
    if (!m_bHasFound || pTimeStamp == nullptr)
        return FALSE;
    *pTimeStamp = m_found.ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(FILETIME* pTimeStamp) const
{
    if (!m_bHasFound || pTimeStamp == nullptr)
        return FALSE;
    *pTimeStamp = m_found.ftLastAccessTime;
    return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* pTimeStamp) const
{
    if (!m_bHasFound || pTimeStamp == nullptr)
        return FALSE;
    *pTimeStamp = m_found.ftCreationTime;
    return TRUE;
}

BOOL CFileFind::GetLastWriteTime(CTime& refTime) const
{
    if (!m_bHasFound)
        return FALSE;
    refTime = CTime(m_found.ftLastWriteTime);
    return TRUE;
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const
{
    return m_bHasFound && (m_found.dwFileAttributes & dwMask) != 0;
}

BOOL CFileFind::IsDots() const
{
    return m_bHasFound && IsDirectory() &&
           (strcmp(m_found.cFileName, ".") == 0 || strcmp(m_found.cFileName, "..") == 0);
}
