/*
 * Layers a C runtime stream over the Win32 handle held by CFile, giving buffered and line-based
 * access. Open lets CFile::Open produce the handle, wraps it in a descriptor and then in
 * m_pStream, which the reads, writes and seeks use. From then on the handle belongs to the stream,
 * so fclose closes it and m_hFile is only reset. The string, position and write methods throw when
 * there is no stream, while Flush, Abort and Close accept that state.
 */
#include "afxfile.h"

#include <fcntl.h>
#include <io.h>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile() : m_pStream(nullptr)
{
}

CStdioFile::CStdioFile(FILE* pOpenStream) : m_pStream(pOpenStream)
{
    // The handle still belongs to the stream's descriptor; it is stored so that calls passed on to
    // CFile, such as GetLength, have one to work with.
    if (pOpenStream != nullptr)
        m_hFile = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(pOpenStream)));
}

CStdioFile::CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_pStream(nullptr)
{
    // A constructor cannot return failure, so the details that Open records here are passed on in
    // an exception.
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile()
{
    if (m_pStream != nullptr && m_bCloseOnDelete) {
        fclose(m_pStream);
        m_pStream = nullptr;
        // fclose has closed the handle as well, so it is cleared before the base class destructor
        // runs.
        m_hFile = hFileNull;
    }
}

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    m_pStream = nullptr;
    // The text and binary flags concern only the stream, so they are masked out for CFile::Open
    // and read again below.
    if (!CFile::Open(lpszFileName, nOpenFlags & ~static_cast<UINT>(typeText | typeBinary), pError))
        return FALSE;

    // The stream's mode follows the open flags: create and write append
    // unless the file is truncated, read-write adds '+'.
    char mode[4] = {};
    int i = 0;
    if (nOpenFlags & modeCreate)
        mode[i++] = (nOpenFlags & modeNoTruncate) ? 'a' : 'w';
    else if (nOpenFlags & modeWrite)
        mode[i++] = 'a';
    else
        mode[i++] = 'r';
    // modeCreate with modeWrite gives "w", modeReadWrite alone gives "r+", and modeCreate,
    // modeNoTruncate and modeReadWrite together give "a+". With the type letter that makes at most
    // three characters, so the last byte of mode remains the terminator.
    if ((mode[0] == 'r' && (nOpenFlags & modeReadWrite)) || (mode[0] != 'r' && !(nOpenFlags & modeWrite)))
        mode[i++] = '+';
    int osFlags = 0;
    if (nOpenFlags & typeBinary) {
        mode[i++] = 'b';
        osFlags |= _O_BINARY;
    } else {
        mode[i++] = 't';
        osFlags |= _O_TEXT;
    }
    if ((nOpenFlags & 3) == modeRead)
        osFlags |= _O_RDONLY;
    else if (mode[0] == 'a')
        osFlags |= _O_APPEND;

    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(m_hFile), osFlags);
    FILE* stream = fd != -1 ? _fdopen(fd, mode) : nullptr;
    if (stream == nullptr) {
        // A descriptor owns the handle it was made from, so _close releases both; without a
        // descriptor the handle has to be closed directly.
        if (fd != -1)
            _close(fd);
        else
            CloseHandle(m_hFile);
        m_hFile = hFileNull;
        m_bCloseOnDelete = FALSE;
        if (pError != nullptr) {
            pError->m_cause = CFileException::genericException;
            pError->m_lOsError = ERROR_INVALID_HANDLE;
        }
        return FALSE;
    }
    m_pStream = stream;
    return TRUE;
}

// Returns one line without its newline. A line longer than the buffer is joined from pieces: 600
// characters arrive as 511, then 89 with the newline. A blank line gives TRUE and an empty string,
// and so does a last line without a newline give TRUE with its text; FALSE means that nothing was
// left to read.
BOOL CStdioFile::ReadString(CString& rString)
{
    rString.Empty();
    if (m_pStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
    char buf[512];
    bool any = false;
    while (fgets(buf, sizeof(buf), m_pStream) != nullptr) {
        any = true;
        size_t n = strlen(buf);
        if (n > 0 && buf[n - 1] == '\n') {
            buf[n - 1] = 0;
            rString += buf;
            return TRUE;
        }
        rString += buf;
    }
    if (ferror(m_pStream)) {
        // The error flag stays set on a stream until it is cleared, and would make a later end of
        // file look like a failure.
        clearerr(m_pStream);
        AfxThrowFileException(CFileException::genericException, _doserrno, m_strFileName);
    }
    return any ? TRUE : FALSE;
}

// Unlike the CString overload, this keeps the newline in the buffer and leaves the rest of a long
// line for the next call. At most nMax - 1 characters are stored, and null means end of file.
LPSTR CStdioFile::ReadString(LPSTR lpsz, UINT nMax)
{
    if (m_pStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
    LPSTR result = fgets(lpsz, static_cast<int>(nMax), m_pStream);
    if (result == nullptr && ferror(m_pStream)) {
        clearerr(m_pStream);
        AfxThrowFileException(CFileException::genericException, _doserrno, m_strFileName);
    }
    return result;
}

void CStdioFile::WriteString(LPCSTR lpsz)
{
    if (m_pStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
    if (lpsz == nullptr)
        AfxThrowInvalidArgException();
    if (fputs(lpsz, m_pStream) == EOF)
        AfxThrowFileException(CFileException::diskFull, _doserrno, m_strFileName);
}

ULONGLONG CStdioFile::GetPosition() const
{
    if (m_pStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
    long long pos = _ftelli64(m_pStream);
    if (pos < 0)
        AfxThrowFileException(CFileException::invalidFile, _doserrno, m_strFileName);
    return static_cast<ULONGLONG>(pos);
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    if (m_pStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
    size_t n = fread(lpBuf, 1, nCount, m_pStream);
    // A short count at end of file is a normal result, so only an empty read with the error flag
    // set throws.
    if (n == 0 && ferror(m_pStream)) {
        clearerr(m_pStream);
        AfxThrowFileException(CFileException::genericException, _doserrno, m_strFileName);
    }
    return static_cast<UINT>(n);
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    if (m_pStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
    if (fwrite(lpBuf, 1, nCount, m_pStream) != nCount)
        AfxThrowFileException(CFileException::genericException, _doserrno, m_strFileName);
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (m_pStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
    // An origin other than begin or end is taken as the current position.
    int origin = nFrom == begin ? SEEK_SET : nFrom == end ? SEEK_END : SEEK_CUR;
    if (_fseeki64(m_pStream, lOff, origin) != 0)
        AfxThrowFileException(CFileException::badSeek, _doserrno, m_strFileName);
    return GetPosition();
}

ULONGLONG CStdioFile::GetLength() const
{
    // Output still held in the stream's buffer is not part of the file yet, so without the flush
    // CFile could report too small a size.
    if (m_pStream != nullptr)
        fflush(m_pStream);
    return CFile::GetLength();
}

// Does not report a failed fclose, and closes the stream only when m_bCloseOnDelete is set. Close
// differs on both counts: it closes whatever stream is held and throws on failure.
void CStdioFile::Abort()
{
    if (m_pStream != nullptr && m_bCloseOnDelete)
        fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

void CStdioFile::Flush()
{
    if (m_pStream != nullptr && fflush(m_pStream) != 0)
        AfxThrowFileException(CFileException::diskFull, _doserrno, m_strFileName);
}

void CStdioFile::Close()
{
    int rc = 0;
    if (m_pStream != nullptr)
        rc = fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // The name is copied because the member is emptied before the throw; the object is thus
    // already in its closed state when the exception leaves.
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (rc != 0)
        AfxThrowFileException(CFileException::diskFull, _doserrno, name);
}
