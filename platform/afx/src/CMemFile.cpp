/*
 * Implements file reads, writes and seeks over a block of memory. Write and SetLength go through
 * GrowFile, which enlarges the buffer in steps of m_nGrowBytes, and Read copies only from below
 * m_nFileSize. m_nBufferSize is the capacity and m_nFileSize the length in use, while m_nPosition
 * may lie beyond both after a Seek. Close zeroes the growth step too, so a closed object cannot
 * grow again until Attach sets one.
 */
#include "afxfile.h"

#include <stdlib.h>
#include <algorithm>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes)
{
}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    Close();
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    if (lpBuffer == nullptr && nBufferSize != 0)
        AfxThrowInvalidArgException();
    // Close zeroes the fields, so it must run before they are set. The argument check comes
    // earlier still, so that a throw leaves the current contents in place.
    Close();
    m_nGrowBytes = nGrowBytes;
    m_nPosition = 0;
    m_nBufferSize = nBufferSize;
    // With no growth step the buffer's bytes are the file's contents; otherwise the buffer is only
    // room to write into and the file starts empty.
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_lpBuffer = lpBuffer;
    m_bAutoDelete = FALSE;
}

// The caller takes over the buffer. The growth step is kept, so a later write can start a new
// buffer through realloc on a null pointer.
BYTE* CMemFile::Detach()
{
    BYTE* lpBuffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nFileSize = 0;
    m_nBufferSize = 0;
    m_nPosition = 0;
    return lpBuffer;
}

void CMemFile::GrowFile(SIZE_T dwNewLen)
{
    if (dwNewLen <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();
    // Rounds up to a whole number of steps: 1025 bytes with a step of 1024 gives 2048.
    SIZE_T newSize = (dwNewLen + m_nGrowBytes - 1) / m_nGrowBytes * m_nGrowBytes;
    BYTE* lpNew = static_cast<BYTE*>(realloc(m_lpBuffer, newSize));
    // A failed realloc leaves the old block allocated, so m_lpBuffer is not replaced until the
    // result has been checked.
    if (lpNew == nullptr)
        AfxThrowMemoryException();
    m_lpBuffer = lpNew;
    m_nBufferSize = newSize;
}

ULONGLONG CMemFile::GetPosition() const
{
    return m_nPosition;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG base = nFrom == begin     ? 0
                    : nFrom == current ? static_cast<LONGLONG>(m_nPosition)
                                       : static_cast<LONGLONG>(m_nFileSize);
    LONGLONG newPos = base + lOff;
    if (nFrom > end || newPos < 0)
        AfxThrowFileException(CFileException::badSeek);
    m_nPosition = static_cast<SIZE_T>(newPos);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    SIZE_T newLen = static_cast<SIZE_T>(dwNewLen);
    GrowFile(newLen);
    if (newLen > m_nFileSize)
        memset(m_lpBuffer + m_nFileSize, 0, newLen - m_nFileSize);
    m_nFileSize = newLen;
    m_nPosition = std::min(m_nPosition, newLen);
}

ULONGLONG CMemFile::GetLength() const
{
    return m_nFileSize;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    if (m_nPosition >= m_nFileSize || nCount == 0)
        return 0;
    UINT nRead = static_cast<UINT>(std::min<SIZE_T>(nCount, m_nFileSize - m_nPosition));
    memcpy(lpBuf, m_lpBuffer + m_nPosition, nRead);
    m_nPosition += nRead;
    return nRead;
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    SIZE_T writeEnd = m_nPosition + nCount;
    // This may move the buffer or throw, so it runs before the copy and before the position or
    // length changes.
    GrowFile(writeEnd);
    // A write after a seek past the end leaves zeros in between.
    if (m_nPosition > m_nFileSize)
        memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = writeEnd;
    m_nFileSize = std::max(m_nFileSize, writeEnd);
}

void CMemFile::Abort()
{
    Close();
}

void CMemFile::Flush()
{
}

void CMemFile::Close()
{
    if (m_lpBuffer != nullptr && m_bAutoDelete)
        free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nGrowBytes = 0;
    m_nPosition = 0;
    m_nBufferSize = 0;
    m_nFileSize = 0;
}
