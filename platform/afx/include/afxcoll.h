// The collection classes of MFC: arrays, lists and maps of fixed element
// types. The serialisable ones write MFC's forms: a count (WriteCount), then
// the elements (strings in the CString form, numbers as raw little-endian
// data, objects with their class tags).
#pragma once

#include "afxcollcore.h"

class CByteArray : public afx_detail::ArrayCore<BYTE, BYTE>
{
    DECLARE_SERIAL(CByteArray)
public:
    void Serialize(CArchive& ar) override;
};

class CWordArray : public afx_detail::ArrayCore<WORD, WORD>
{
    DECLARE_SERIAL(CWordArray)
public:
    void Serialize(CArchive& ar) override;
};

class CDWordArray : public afx_detail::ArrayCore<DWORD, DWORD>
{
    DECLARE_SERIAL(CDWordArray)
public:
    void Serialize(CArchive& ar) override;
};

class CUIntArray : public afx_detail::ArrayCore<UINT, UINT>
{
    DECLARE_DYNAMIC(CUIntArray)
};

class CPtrArray : public afx_detail::ArrayCore<void*, void*>
{
    DECLARE_DYNAMIC(CPtrArray)
};

// Holds pointers it does not own.
class CObArray : public afx_detail::ArrayCore<CObject*, CObject*>
{
    DECLARE_SERIAL(CObArray)
public:
    void Serialize(CArchive& ar) override;
};

class CStringArray : public afx_detail::ArrayCore<CString, const CString&>
{
    DECLARE_SERIAL(CStringArray)
public:
    void Serialize(CArchive& ar) override;
};

// Holds pointers it does not own.
class CObList : public afx_detail::ListCore<CObject*, CObject*>
{
    DECLARE_SERIAL(CObList)
public:
    void Serialize(CArchive& ar) override;
};

class CPtrList : public afx_detail::ListCore<void*, void*>
{
    DECLARE_DYNAMIC(CPtrList)
};

class CStringList : public afx_detail::ListCore<CString, const CString&>
{
    DECLARE_SERIAL(CStringList)
public:
    void Serialize(CArchive& ar) override;
};

class CMapStringToString : public afx_detail::MapCore<CString, LPCSTR, CString, LPCSTR, afx_detail::StringHash>
{
    DECLARE_SERIAL(CMapStringToString)
public:
    void Serialize(CArchive& ar) override;
};

class CMapStringToPtr : public afx_detail::MapCore<CString, LPCSTR, void*, void*, afx_detail::StringHash>
{
    DECLARE_DYNAMIC(CMapStringToPtr)
};

class CMapPtrToPtr : public afx_detail::MapCore<void*, void*, void*, void*, std::hash<void*>>
{
    DECLARE_DYNAMIC(CMapPtrToPtr)
};
