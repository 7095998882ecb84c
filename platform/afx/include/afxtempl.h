// The collection templates of MFC: CArray, CList, CMap and the typed
// pointer collections over CPtrArray, CObArray, CPtrList and CObList.
#pragma once

#include "afx.h"
#include <string_view>
#include <type_traits>

// Hash of a CMap key. Specialise it for key types of your own.
template <class ARG_KEY>
inline UINT AFXAPI HashKey(ARG_KEY key)
{
    // decay_t drops reference and const, so an ARG_KEY of const int& uses std::hash<int>. A key
    // type without a std::hash does not compile here. On 64-bit targets the cast keeps the low 32
    // bits of the hash.
    return static_cast<UINT>(std::hash<std::decay_t<ARG_KEY>>()(key));
}

// Hashes the characters up to the NUL. The general template would hash the address, and equal
// texts in two buffers would then get different hashes. The key must not be null.
template <>
inline UINT AFXAPI HashKey<LPCSTR>(LPCSTR key)
{
    return static_cast<UINT>(std::hash<std::string_view>()(key));
}

// Hashes the text through string_view as the LPCSTR version does, so "abc" gives the same value in
// either form.
template <>
inline UINT AFXAPI HashKey<const CString&>(const CString& key)
{
    return static_cast<UINT>(std::hash<std::string_view>()(key.str()));
}

// A by-value CString is a different template argument from const CString&, and the general
// template would look for a std::hash<CString>.
template <>
inline UINT AFXAPI HashKey<CString>(CString key)
{
    return static_cast<UINT>(std::hash<std::string_view>()(key.str()));
}

namespace afx_detail {

// The fallback, chosen whenever the specialisation below does not fit T.
template <class T, class = void>
struct IsArchivable : std::false_type
{
};

// Fits only when both storing a const T and loading into a T compile. A type with just one of the
// two operators counts as not archivable.
template <class T>
struct IsArchivable<T, std::void_t<decltype(std::declval<CArchive&>() << std::declval<const T&>()),
                                   decltype(std::declval<CArchive&>() >> std::declval<T&>())>> : std::true_type
{
};

template <class KEY, class ARG_KEY>
struct KeyHash
{
    // Names ARG_KEY explicitly so that the stored key is hashed in the form used for lookups. With
    // KEY CString and ARG_KEY LPCSTR, the key converts to LPCSTR and its text is hashed.
    size_t operator()(const KEY& key) const { return HashKey<ARG_KEY>(key); }
};

}  // namespace afx_detail

// The elements of CArray, CList and CMap in archives: plain data as raw bytes
// (as MFC does), other types through their << and >> (CString in its string
// form). Types with neither need a specialisation of their own; without one
// they throw CNotSupportedException*.
template <class TYPE>
void AFXAPI SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount)
{
    // This test comes first, so an int is stored raw even if the archive has operators for it.
    // Pointers qualify as well: their addresses are stored, not the objects they point to. if
    // constexpr compiles only the branch chosen for TYPE, so the operators need not exist for the
    // others.
    if constexpr (std::is_trivially_copyable_v<TYPE>) {
        // Three elements of 4 bytes give 12. The product has to fit into a 32-bit UINT.
        UINT bytes = static_cast<UINT>(nCount * sizeof(TYPE));
        // A load that delivers fewer bytes than requested throws, so truncated data does not pass
        // as complete elements.
        if (ar.IsStoring())
            ar.Write(pElements, bytes);
        else if (ar.Read(pElements, bytes) != bytes)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    } else if constexpr (afx_detail::IsArchivable<TYPE>::value) {
        for (INT_PTR i = 0; i < nCount; ++i) {
            if (ar.IsStoring())
                ar << pElements[i];
            else
                ar >> pElements[i];
        }
    } else {
        // Raised when called, not when compiled: a collection of such a type can be used as long
        // as it is not serialized.
        AfxThrowNotSupportedException();
    }
}

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public afx_detail::ArrayCore<TYPE, ARG_TYPE>
{
public:
    // The count (WriteCount), then the elements.
    void Serialize(CArchive& ar) override
    {
        // Loading resizes the array before the elements are read, because the call below takes
        // both the buffer and the count from the array.
        if (ar.IsStoring())
            ar.WriteCount(static_cast<DWORD_PTR>(this->GetSize()));
        else
            this->SetSize(static_cast<INT_PTR>(ar.ReadCount()));
        SerializeElements<TYPE>(ar, this->GetData(), this->GetSize());
    }
};

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public afx_detail::ListCore<TYPE, ARG_TYPE>
{
public:
    // The count, then the elements; loading adds them at the tail.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD_PTR>(this->GetCount()));
            for (POSITION pos = this->GetHeadPosition(); pos != nullptr;)
                SerializeElements<TYPE>(ar, &this->GetNext(pos), 1);
            return;
        }
        // A count of 0 adds nothing. The list is not emptied first, so elements already in it stay
        // in front of the loaded ones.
        for (DWORD_PTR count = ar.ReadCount(); count > 0; --count) {
            // A fresh element for each round, which requires TYPE to have a default constructor.
            TYPE element{};
            SerializeElements<TYPE>(ar, &element, 1);
            this->AddTail(element);
        }
    }
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public afx_detail::MapCore<KEY, ARG_KEY, VALUE, ARG_VALUE, afx_detail::KeyHash<KEY, ARG_KEY>>
{
public:
    // The count, then key and value of each entry; loading adds them.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD_PTR>(this->GetCount()));
            for (POSITION pos = this->GetStartPosition(); pos != nullptr;) {
                // GetNextAssoc fills these copies and moves pos on, so KEY and VALUE both need
                // default constructors.
                KEY key{};
                VALUE value{};
                this->GetNextAssoc(pos, key, value);
                // Key before value; the loading loop reads them in the same order, and both must
                // change together.
                SerializeElements<KEY>(ar, &key, 1);
                SerializeElements<VALUE>(ar, &value, 1);
            }
            return;
        }
        for (DWORD_PTR count = ar.ReadCount(); count > 0; --count) {
            KEY key{};
            VALUE value{};
            SerializeElements<KEY>(ar, &key, 1);
            SerializeElements<VALUE>(ar, &value, 1);
            // Nothing empties the map before loading, so it may already hold entries when these
            // arrive.
            this->SetAt(key, value);
        }
    }
};

// An array of TYPE pointers over CPtrArray or CObArray.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS
{
public:
    // The cast is not checked at run time, so only pointers that really are of TYPE may be in the
    // array.
    TYPE GetAt(INT_PTR nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
    // Returns the slot itself, so assigning to the result replaces the stored pointer. The slot's
    // bits are reinterpreted without adjustment: over CObArray, the CObject part must lie at the
    // start of the TYPE object.
    TYPE& ElementAt(INT_PTR nIndex) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(nIndex)); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1)
    {
        BASE_CLASS::InsertAt(nIndex, newElement, nCount);
    }
    // Restated because the overload above hides every InsertAt of the base class.
    void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
    TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    // On a non-const array even a plain read takes this overload and yields the slot, as ElementAt
    // does.
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
};

// A list of TYPE pointers over CPtrList or CObList.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS
{
public:
    // Refers to the pointer stored in the list, under the same layout rule as
    // CTypedPtrArray::ElementAt. The list must not be empty.
    TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
    TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
    TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
    // Yields the element at rPosition and moves rPosition to the following one, so fetch the
    // element before removing its node.
    TYPE& GetNext(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(rPosition)); }
    TYPE GetNext(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetNext(rPosition)); }
    TYPE& GetPrev(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(rPosition)); }
    TYPE GetPrev(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(rPosition)); }
    TYPE& GetAt(POSITION position) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(position)); }
    TYPE GetAt(POSITION position) const { return static_cast<TYPE>(BASE_CLASS::GetAt(position)); }
    void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
    // Takes a list with the same TYPE, which keeps pointers of other types out.
    void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
    void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
    POSITION InsertBefore(POSITION position, TYPE newElement) { return BASE_CLASS::InsertBefore(position, newElement); }
    POSITION InsertAfter(POSITION position, TYPE newElement) { return BASE_CLASS::InsertAfter(position, newElement); }
};
