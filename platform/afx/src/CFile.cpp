/*
 * Wraps a Win32 file handle together with its path and turns failed system calls into file
 * exceptions, while Open and GetStatus report failure through their results. Open creates the
 * handle; reading, writing and seeking pass it straight to the system without a buffer of their
 * own and share its one file position. Close and Abort release it, after which the object can be
 * opened again. The dump context at the end sends text to such a file or to the debugger.
 */
#include "afxfile.h"

namespace {

// GetFullPathNameA returns the needed size when the buffer is too small, so a result of
// sizeof(buf) or more means that buf holds no path; the input is then kept as given.
CString FullPath(LPCSTR path)
{
    char buf[MAX_PATH * 2];
    LPSTR filePart = nullptr;
    DWORD n = GetFullPathNameA(path, sizeof(buf), buf, &filePart);
    if (n == 0 || n >= sizeof(buf))
        return CString(path);
    return CString(buf);
}

// For "C:\dir\a.txt" the loop stops at 6 and Mid(7) gives "a.txt". Without a separator i ends at
// -1 and the whole path is the name.
CString NamePart(const CString& path)
{
    int i = path.GetLength() - 1;
    while (i >= 0 && path[i] != '\\' && path[i] != '/' && path[i] != ':')
        --i;
    return path.Mid(i + 1);
}

}  // namespace

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
}

// The destructor leaves a handle passed in here open, since m_bCloseOnDelete is false; Close still
// closes it.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE)
{
}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete) {
        CloseHandle(m_hFile);
        m_hFile = hFileNull;
    }
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER zero = {}, pos = {};
    if (!SetFilePointerEx(m_hFile, zero, &pos, FILE_CURRENT))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(pos.QuadPart);
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    rStatus = CFileStatus();
    lstrcpynA(rStatus.m_szFullName, m_strFileName, MAX_PATH);
    if (m_hFile == hFileNull)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(m_hFile, &info))
        return FALSE;
    // High 1 and low 5 give 4294967301. The cast must come before the shift, as a DWORD cannot be
    // shifted by 32.
    rStatus.m_size = (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    rStatus.m_attribute = static_cast<BYTE>(info.dwFileAttributes);
    rStatus.m_ctime = CTime(info.ftCreationTime);
    rStatus.m_atime = CTime(info.ftLastAccessTime);
    rStatus.m_mtime = CTime(info.ftLastWriteTime);
    return TRUE;
}

CString CFile::GetFileName() const
{
    return NamePart(m_strFileName);
}

// Cuts at the last dot: "a.tar.gz" gives "a.tar", and ".cfg" gives an empty title.
CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

CString CFile::GetFilePath() const
{
    return m_strFileName;
}

void CFile::SetFilePath(LPCSTR lpszNewName)
{
    if (lpszNewName == nullptr)
        AfxThrowInvalidArgException();
    m_strFileName = lpszNewName;
}

// Refuses an object that already holds a handle and leaves that handle alone, so Close must come
// first. pError may be null; then only the return value tells of the failure.
BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (pError != nullptr) {
        pError->m_cause = CFileException::none;
        pError->m_lOsError = 0;
        pError->m_strFileName = lpszFileName;
    }
    if (lpszFileName == nullptr || m_hFile != hFileNull) {
        if (pError != nullptr) {
            pError->m_cause = CFileException::genericException;
            pError->m_lOsError = ERROR_INVALID_PARAMETER;
        }
        return FALSE;
    }
    m_bCloseOnDelete = FALSE;
    m_strFileName = FullPath(lpszFileName);

    DWORD access = 0;
    switch (nOpenFlags & 3) {
    case modeRead:
        access = GENERIC_READ;
        break;
    case modeWrite:
        access = GENERIC_WRITE;
        break;
    case modeReadWrite:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    default:
        access = GENERIC_READ;
        break;
    }
    // The share mode names what others may still do, the reverse of the deny flags: shareDenyWrite
    // leaves FILE_SHARE_READ. A value outside these three cases shares nothing.
    DWORD share = 0;
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite:
        share = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        share = FILE_SHARE_WRITE;
        break;
    case shareDenyNone:
        share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default:
        share = 0;
        break;
    }
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, (nOpenFlags & modeNoInherit) == 0};
    // modeCreate alone empties an existing file; adding modeNoTruncate keeps its contents.
    // modeNoTruncate without modeCreate changes nothing.
    DWORD creation = OPEN_EXISTING;
    if (nOpenFlags & modeCreate)
        creation = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    if (nOpenFlags & osNoBuffer)
        flags |= FILE_FLAG_NO_BUFFERING;
    if (nOpenFlags & osWriteThrough)
        flags |= FILE_FLAG_WRITE_THROUGH;
    if (nOpenFlags & osRandomAccess)
        flags |= FILE_FLAG_RANDOM_ACCESS;
    if (nOpenFlags & osSequentialScan)
        flags |= FILE_FLAG_SEQUENTIAL_SCAN;

    HANDLE h = CreateFileA(lpszFileName, access, share, &sa, creation, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (pError != nullptr) {
            pError->m_lOsError = static_cast<LONG>(GetLastError());
            pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
        }
        m_strFileName.Empty();
        return FALSE;
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

void PASCAL CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    if (!MoveFileA(lpszOldName, lpszNewName))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszOldName);
}

void PASCAL CFile::Remove(LPCSTR lpszFileName)
{
    if (!DeleteFileA(lpszFileName))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
}

BOOL PASCAL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus)
{
    rStatus = CFileStatus();
    if (lpszFileName == nullptr)
        return FALSE;
    lstrcpynA(rStatus.m_szFullName, FullPath(lpszFileName), MAX_PATH);
    WIN32_FIND_DATAA fd;
    // This reads the directory entry without opening the file, so it also works while another
    // process holds the file without sharing.
    HANDLE h = FindFirstFileA(lpszFileName, &fd);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    FindClose(h);
    rStatus.m_attribute = static_cast<BYTE>(fd.dwFileAttributes & ~FILE_ATTRIBUTE_NORMAL);
    rStatus.m_size = (static_cast<ULONGLONG>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
    rStatus.m_ctime = CTime(fd.ftCreationTime);
    rStatus.m_atime = CTime(fd.ftLastAccessTime);
    rStatus.m_mtime = CTime(fd.ftLastWriteTime);
    return TRUE;
}

// nFrom goes to SetFilePointerEx as it is, so begin and current must keep the values of FILE_BEGIN
// and FILE_CURRENT.
ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LARGE_INTEGER off, pos = {};
    off.QuadPart = lOff;
    if (!SetFilePointerEx(m_hFile, off, &pos, nFrom))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(pos.QuadPart);
}

// SetEndOfFile cuts or extends at the current position, so the seek comes first; the position
// stays at the new end.
void CFile::SetLength(ULONGLONG dwNewLen)
{
    Seek(static_cast<LONGLONG>(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(m_hFile, &size))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(size.QuadPart);
}

// The result can be below nCount, and is 0 at the end of the file, which is not an error here.
UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    DWORD nRead = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &nRead, nullptr))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return nRead;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD nWritten = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &nWritten, nullptr))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    // A short write without a system error is reported as a full disk, with -1 in place of an
    // error code.
    if (nWritten != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CFile::Abort()
{
    if (m_hFile != hFileNull) {
        CloseHandle(m_hFile);
        m_hFile = hFileNull;
    }
    m_strFileName.Empty();
}

void CFile::Flush()
{
    if (m_hFile == hFileNull)
        return;
    if (!FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

void CFile::Close()
{
    BOOL ok = TRUE;
    if (m_hFile != hFileNull)
        ok = CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // The name is copied before it is cleared, because the exception still needs it. The members
    // are reset before the throw, so the object can be opened again even when closing failed.
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (!ok)
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), name);
}

// Null is taken as an empty string, so strlen is not given a null pointer.
CDumpContext& CDumpContext::operator<<(LPCSTR lpsz)
{
    if (lpsz == nullptr)
        lpsz = "";
    if (m_pFile != nullptr)
        m_pFile->Write(lpsz, static_cast<UINT>(strlen(lpsz)));
    else
        OutputDebugStringA(lpsz);
    return *this;
}

void CDumpContext::Flush()
{
    if (m_pFile != nullptr)
        m_pFile->Flush();
}
