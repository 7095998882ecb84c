// CArchive: the binary archive of MFC, byte for byte. Numbers are written
// little-endian; strings with a 1, 3 or 7 byte length prefix; objects with
// class and object tags that refer back to what the archive has already seen.
#pragma once

#include "afxfile.h"
#include <memory>
#include <unordered_map>
#include <vector>

class CArchive
{
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Closes the archive unless it was made with bNoFlushOnDelete; errors of
    // that last flush are dropped.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // The schema of the object being loaded; reading it resets it to -1.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes. Read returns fewer bytes than asked at the end of the file.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Storing: writes the buffer to the file. Loading: gives the bytes read
    // ahead back to the file, so that it stands after the last byte used.
    void Flush();
    void Close();
    // Lets go of the file without writing what is still buffered.
    void Abort();

    // Text lines. WriteString adds no line end. ReadString(CString&) drops the
    // line end and returns FALSE at the end of the file; the LPSTR form keeps
    // a '\n', reads at most nMax - 1 characters and returns null at the end.
    void WriteString(LPCSTR lpsz);
    LPSTR ReadString(LPSTR lpsz, UINT nMax);
    BOOL ReadString(CString& rString);

    // Objects with their class tags. ReadObject checks that the object is of
    // pClassRefRequested (or derived) when that is given, and deletes an
    // object whose loading throws.
    void WriteObject(const CObject* pOb);
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    // Counts an object as seen without writing or reading it, so that later
    // references to it are written as its index.
    void MapObject(const CObject* pOb);
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                             DWORD* pObTag = nullptr);

    // Element counts: a WORD, or 0xFFFF and a DWORD from 0xFFFF on.
    void WriteCount(DWORD_PTR dwCount);
    DWORD_PTR ReadCount();

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(LONG l);
    CArchive& operator<<(DWORD dw);
    CArchive& operator<<(int i);
    CArchive& operator<<(UINT u);
    CArchive& operator<<(short w);
    CArchive& operator<<(char ch);
    CArchive& operator<<(wchar_t ch);
    CArchive& operator<<(bool b);
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    CArchive& operator<<(LONGLONG dwdw);
    CArchive& operator<<(ULONGLONG dwdw);
    // Any pointer that is not a CObject* would otherwise be written as a bool.
    CArchive& operator<<(const void*) = delete;

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(LONG& l);
    CArchive& operator>>(DWORD& dw);
    CArchive& operator>>(int& i);
    CArchive& operator>>(UINT& u);
    CArchive& operator>>(short& w);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(wchar_t& ch);
    CArchive& operator>>(bool& b);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    CArchive& operator>>(LONGLONG& dwdw);
    CArchive& operator>>(ULONGLONG& dwdw);

    // The file's path, for the exceptions.
    CString m_strFileName;

private:
    // One slot of the table of what a loading archive has seen: a class or
    // an object (both null in slot 0, the null object).
    struct LoadedItem
    {
        CRuntimeClass* pClass;
        CObject* pObject;
    };

    template <class T>
    CArchive& Insert(T value);
    template <class T>
    CArchive& Extract(T& value);
    [[noreturn]] void Throw(int cause) const;
    void WriteBuffer();
    bool FillBuffer();
    bool PeekByte(BYTE& by);
    bool ReadByte(BYTE& by);
    DWORD NextMapIndex();

    CFile* m_pFile;
    UINT m_nMode;
    UINT m_nObjectSchema = static_cast<UINT>(-1);

    std::unique_ptr<BYTE[]> m_ownBuffer;
    BYTE* m_lpBufStart;
    BYTE* m_lpBufCur;
    BYTE* m_lpBufMax;  // end of the space (storing) or of the bytes read (loading)
    UINT m_nBufSize;

    // Classes and objects seen, numbered together from 1.
    DWORD m_nMapCount = 1;
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<LoadedItem> m_loadArray;
    // Schemas read for versionable classes whose file schema differs from the program's.
    std::unordered_map<const CRuntimeClass*, UINT> m_loadedSchemas;
};

// Strings: the length prefix, then the characters without a terminator.
// Loading also takes the Unicode form (0xFF 0xFFFE, a length, UTF-16 text).
CArchive& AFXAPI operator<<(CArchive& ar, const CString& str);
CArchive& AFXAPI operator>>(CArchive& ar, CString& str);

CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb);
CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb);
CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb);
