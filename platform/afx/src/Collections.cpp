// Run-time classes and archive forms of the collection classes. They live in
// one file so that linking any of them registers all of them by name.
#include "afxarch.h"
#include "afxcoll.h"

#include <algorithm>
#include <type_traits>

IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)

namespace {

// Numbers as the count and then the raw little-endian elements. Loading
// reads in pieces, so that a broken count ends at the end of the file
// instead of asking for gigabytes first.
template <class Array>
void SerializeNumbers(CArchive& ar, Array& array)
{
    using Element = typename std::remove_reference<decltype(array[0])>::type;
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(array.GetSize()));
        ar.Write(array.GetData(), static_cast<UINT>(array.GetSize() * sizeof(Element)));
        return;
    }
    const INT_PTR chunk = 16 * 1024;
    INT_PTR count = static_cast<INT_PTR>(ar.ReadCount());
    array.RemoveAll();
    for (INT_PTR done = 0; done < count;) {
        INT_PTR n = std::min(chunk, count - done);
        array.SetSize(done + n);
        UINT bytes = static_cast<UINT>(n * sizeof(Element));
        if (ar.Read(array.GetData() + done, bytes) != bytes)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        done += n;
    }
}

}  // namespace

void CByteArray::Serialize(CArchive& ar)
{
    SerializeNumbers(ar, *this);
}

void CWordArray::Serialize(CArchive& ar)
{
    SerializeNumbers(ar, *this);
}

void CDWordArray::Serialize(CArchive& ar)
{
    SerializeNumbers(ar, *this);
}

void CObArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (CObject* pOb : m_data)
            ar << pOb;
        return;
    }
    DWORD_PTR count = ar.ReadCount();
    RemoveAll();
    while (count-- > 0)
        Add(ar.ReadObject(nullptr));
}

void CStringArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (const CString& s : m_data)
            ar << s;
        return;
    }
    DWORD_PTR count = ar.ReadCount();
    RemoveAll();
    CString s;
    while (count-- > 0) {
        ar >> s;
        Add(s);
    }
}

// Loading a list adds to what it holds, as MFC does.
void CObList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        for (POSITION pos = GetHeadPosition(); pos != nullptr;)
            ar << GetNext(pos);
        return;
    }
    DWORD_PTR count = ar.ReadCount();
    while (count-- > 0)
        AddTail(ar.ReadObject(nullptr));
}

void CStringList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        for (POSITION pos = GetHeadPosition(); pos != nullptr;)
            ar << GetNext(pos);
        return;
    }
    DWORD_PTR count = ar.ReadCount();
    CString s;
    while (count-- > 0) {
        ar >> s;
        AddTail(s);
    }
}

// Loading a map adds to what it holds, as MFC does.
void CMapStringToString::Serialize(CArchive& ar)
{
    CString key, value;
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        for (POSITION pos = GetStartPosition(); pos != nullptr;) {
            GetNextAssoc(pos, key, value);
            ar << key << value;
        }
        return;
    }
    DWORD_PTR count = ar.ReadCount();
    while (count-- > 0) {
        ar >> key >> value;
        SetAt(key, value);
    }
}
