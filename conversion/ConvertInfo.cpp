/*
 * Creates a list entry and gives it its archive form. Storing and loading handle the same fields
 * in the same order, so a change to one side needs the same change on the other. Titles, marks,
 * the thumbnail and longestTitle are not part of the form, and a load leaves them untouched.
 */
#include "ConvertInfo.h"

#include "ConvertInfoArchive.h"

CConvertInfo::CConvertInfo(LPCSTR path, long kind) : path(path), kind(kind)
{
}

void CConvertInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(ConvertInfoMarker) << static_cast<LONG>(kind) << name << path
           << static_cast<BYTE>(enabled ? 1 : 0) << static_cast<BYTE>(recordAfterConverting ? 1 : 0)
           << static_cast<DWORD>(sourceKind.Data1) << sourceKind.Data2 << sourceKind.Data3;
        // Data4 is a plain byte array and goes out raw; loading fetches it with
        // ConvertReadExactly, because CArchive::Read reports a short read only through its count.
        ar.Write(sourceKind.Data4, sizeof(sourceKind.Data4));
        return;
    }

    // Read completely before anything changes, so that a failed load leaves the entry as it was.
    LONG marker = 0;
    LONG storedKind = 0;
    ar >> marker >> storedKind;
    if (marker == ConvertInfoMarker && storedKind != ConvertKindFile && storedKind != ConvertKindPrograms &&
        storedKind != ConvertKindDvd)
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    CString storedName;
    CString storedPath;
    BYTE storedEnabled = 0;
    BYTE storedRecord = 0;
    DWORD data1 = 0;
    GUID storedSourceKind = GUID_NULL;
    ar >> storedName >> storedPath >> storedEnabled >> storedRecord >> data1 >> storedSourceKind.Data2 >>
        storedSourceKind.Data3;
    storedSourceKind.Data1 = data1;
    ConvertReadExactly(ar, storedSourceKind.Data4, sizeof(storedSourceKind.Data4));

    // No read follows from here on, so the fields change together.
    kind = storedKind;
    name = storedName;
    path = storedPath;
    enabled = storedEnabled != 0;
    recordAfterConverting = storedRecord != 0;
    sourceKind = storedSourceKind;
}
