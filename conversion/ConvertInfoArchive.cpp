/*
 * Turns the short count of CArchive::Read into an exception.
 */
#include "ConvertInfoArchive.h"

void ConvertReadExactly(CArchive& ar, void* buffer, UINT size)
{
    if (ar.Read(buffer, size) != size)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
}
