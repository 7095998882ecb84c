/*
 * Each operation runs the CFile version inside a try block and hands a caught exception to Keep,
 * which stores it for GetLastException. Write, Flush, Abort and Close return nothing, so the kept
 * exception is their only sign of failure.
 */
#include "KorSafeFile.h"

IMPLEMENT_DYNAMIC(CKORSafeFile, CFile)

void CKORSafeFile::Keep(CException* e) const
{
    // The reset deletes the previously kept exception, so a pointer taken earlier from
    // GetLastException dies with the next failure.
    m_pLastException.reset(e);
}

BOOL CKORSafeFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    try {
        CFileException cause;
        CFileException* pCause = pError != nullptr ? pError : &cause;
        if (CFile::Open(lpszFileName, nOpenFlags, pCause))
            return TRUE;
        // CFile::Open reports an ordinary failure through pCause instead of throwing. That object
        // belongs to the caller or to this stack frame, so a heap copy is kept.
        Keep(new CFileException(pCause->m_cause, pCause->m_lOsError, pCause->m_strFileName));
    } catch (CException* e) {
        Keep(e);
    }
    return FALSE;
}

UINT CKORSafeFile::Read(void* lpBuf, UINT nCount)
{
    try {
        return CFile::Read(lpBuf, nCount);
    } catch (CException* e) {
        Keep(e);
    }
    return 0;
}

void CKORSafeFile::Write(const void* lpBuf, UINT nCount)
{
    try {
        CFile::Write(lpBuf, nCount);
    } catch (CException* e) {
        Keep(e);
    }
}

ULONGLONG CKORSafeFile::Seek(LONGLONG lOff, UINT nFrom)
{
    try {
        return CFile::Seek(lOff, nFrom);
    } catch (CException* e) {
        Keep(e);
    }
    return static_cast<ULONGLONG>(-1);
}

ULONGLONG CKORSafeFile::GetPosition() const
{
    try {
        return CFile::GetPosition();
    } catch (CException* e) {
        Keep(e);
    }
    return 0;
}

void CKORSafeFile::Flush()
{
    try {
        CFile::Flush();
    } catch (CException* e) {
        Keep(e);
    }
}

void CKORSafeFile::Abort()
{
    try {
        CFile::Abort();
    } catch (CException* e) {
        Keep(e);
    }
}

void CKORSafeFile::Close()
{
    try {
        CFile::Close();
    } catch (CException* e) {
        Keep(e);
    }
}
