// CString: the program's ANSI string (TCHAR is char).
#pragma once

#include "afxbase.h"
#include <string>

// Keeps ANSI text in a single std::string and puts the MFC string interface on top of it. The
// inline members work on that string directly, and the conversion to LPCSTR lends out its
// characters without copying them. Concatenation copies or builds the left operand and extends it
// through operator+=, so the operands stay unchanged. The ordering operators go through Compare,
// while equality of two CString objects compares the stored strings themselves. The length is
// stored and not found by searching for a NUL, which matters wherever a text contains one or is
// written through a raw buffer.
class CString
{
public:
    CString() = default;
    CString(const CString& other) = default;
    CString(CString&& other) noexcept = default;
    // A text, or MAKEINTRESOURCE(id) to load a string of the resource module.
    CString(LPCSTR psz);
    CString(LPCSTR pch, int nLength);
    CString(LPCWSTR pwsz);
    explicit CString(char ch, int nRepeat = 1);
    // Takes over the full length of s, including any NUL characters inside it.
    CString(const std::string& s) : m_str(s) {}

    CString& operator=(const CString& other) = default;
    CString& operator=(CString&& other) noexcept = default;
    CString& operator=(LPCSTR psz);
    CString& operator=(LPCWSTR pwsz);
    CString& operator=(char ch);

    CString& operator+=(const CString& s)
    {
        m_str += s.m_str;
        return *this;
    }
    CString& operator+=(LPCSTR psz)
    {
        // Null appends nothing; std::string itself must not be given a null pointer. Any other
        // value is read as a text address, so a MAKEINTRESOURCE id cannot be appended here.
        if (psz)
            m_str += psz;
        return *this;
    }
    CString& operator+=(char ch)
    {
        // Even '\0' is stored as a character and makes the string one longer.
        m_str += ch;
        return *this;
    }

    // The pointer belongs to this object: changing or destroying the string can invalidate it, so
    // copy the text to keep it longer.
    operator LPCSTR() const { return m_str.c_str(); }
    // Use this for arguments of a "..." parameter such as Format's, since no conversion to LPCSTR
    // takes place there and the object itself would be passed.
    LPCSTR GetString() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }

    // Counts bytes, so a double-byte character counts as two and an embedded NUL as one.
    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    // There is no range check. Index GetLength() still reads the closing '\0'; a negative index
    // turns into a huge size_t.
    char GetAt(int i) const { return m_str[static_cast<size_t>(i)]; }
    // Replaces an existing character only and never grows the string, so i must lie in 0 to
    // GetLength() - 1.
    void SetAt(int i, char ch) { m_str[static_cast<size_t>(i)] = ch; }
    char operator[](int i) const { return GetAt(i); }

    int Compare(LPCSTR psz) const;
    int CompareNoCase(LPCSTR psz) const;
    int Collate(LPCSTR psz) const;
    int CollateNoCase(LPCSTR psz) const;

    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCSTR pszCharSet) const;
    CString SpanExcluding(LPCSTR pszCharSet) const;
    // iStart is a reference so that one call can hand its position to the next; the string itself
    // is not modified.
    CString Tokenize(LPCSTR pszTokens, int& iStart) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    int Replace(char chOld, char chNew);
    int Replace(LPCSTR pszOld, LPCSTR pszNew);
    int Remove(char ch);
    int Insert(int iIndex, char ch);
    int Insert(int iIndex, LPCSTR psz);
    int Delete(int iIndex, int nCount = 1);

    CString& Trim();
    CString& Trim(char chTarget);
    CString& Trim(LPCSTR pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(LPCSTR pszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(LPCSTR pszTargets);

    int Find(char ch, int iStart = 0) const;
    int Find(LPCSTR pszSub, int iStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR pszCharSet) const;

    void AFX_CDECL Format(LPCSTR pszFormat, ...);
    void AFX_CDECL Format(UINT nFormatID, ...);
    void FormatV(LPCSTR pszFormat, va_list args);
    void AFX_CDECL AppendFormat(LPCSTR pszFormat, ...);
    void AppendFormatV(LPCSTR pszFormat, va_list args);
    // FormatMessage-style inserts (%1, %2, ...).
    void AFX_CDECL FormatMessage(LPCSTR pszFormat, ...);
    void AFX_CDECL FormatMessage(UINT nFormatID, ...);

    // Loads a string of the resource module; FALSE (and empty) when it is missing.
    BOOL LoadString(UINT nID);
    BOOL LoadString(HINSTANCE hInstance, UINT nID);

    // Direct access to the characters; ReleaseBuffer(-1) takes the length up to the first NUL.
    LPSTR GetBuffer();
    // Writing through the pointer does not change the length m_str has stored. Call ReleaseBuffer
    // afterwards, before GetLength or a comparison relies on it.
    LPSTR GetBuffer(int nMinBufferLength);
    LPSTR GetBufferSetLength(int nLength);
    void ReleaseBuffer(int nNewLength = -1);
    // Changes the capacity and not the length. A negative nLength becomes a huge size_t, for which
    // reserve throws std::length_error.
    void Preallocate(int nLength) { m_str.reserve(static_cast<size_t>(nLength)); }
    void FreeExtra() { m_str.shrink_to_fit(); }

    BSTR AllocSysString() const;

    friend CString operator+(const CString& a, const CString& b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const CString& a, LPCSTR b)
    {
        CString r(a);
        // A null b leaves r as a plain copy of a, through the check in operator+=.
        r += b;
        return r;
    }
    friend CString operator+(LPCSTR a, const CString& b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const CString& a, char b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(char a, const CString& b)
    {
        // Selects the constructor with a repeat count of 1, so 'x' + "yz" starts as "x" and ends
        // as "xyz".
        CString r(a);
        r += b;
        return r;
    }

    // Compares all stored characters, also those behind an embedded NUL.
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
    friend bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, LPCSTR b) { return !(a == b); }
    friend bool operator!=(LPCSTR a, const CString& b) { return !(a == b); }
    // b reaches Compare as an LPCSTR and therefore ends at its first NUL, unlike in the equality
    // of two CString objects.
    friend bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
    friend bool operator<(const CString& a, LPCSTR b) { return a.Compare(b) < 0; }
    friend bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
    friend bool operator>(const CString& a, LPCSTR b) { return a.Compare(b) > 0; }
    friend bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
    friend bool operator<=(const CString& a, LPCSTR b) { return a.Compare(b) <= 0; }
    friend bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
    friend bool operator>=(const CString& a, LPCSTR b) { return a.Compare(b) >= 0; }

private:
    std::string m_str;
};

// Another name for the same type, so functions cannot be overloaded on the two.
typedef CString CStringA;

// Formats a resource string with %1 inserts, as MFC's helpers do.
void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1);
void AFXAPI AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2);
