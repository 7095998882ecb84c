/*
 * Implements a byte string on top of the std::string m_str, using int lengths and indexes. Wide
 * text, resource strings and formatted output are first built as a std::string by the helpers in
 * the unnamed namespace and then stored. Mid clamps its range and also serves Left, Right and the
 * two Span methods. The Find methods return -1 when nothing matches. GetBuffer and
 * GetBufferSetLength expose m_str for direct writing, after which ReleaseBuffer sets the length
 * again.
 */
#include "afxstr.h"

#include <mbstring.h>
#include <oleauto.h>
#include <stdio.h>
#include <vector>

namespace {

// A resource id passed as a pointer has no bits set above the low 16, which is how IS_INTRESOURCE
// tells it from an address. Null would pass that test as well, hence the separate check. The
// constructor and the assignment from LPCSTR load the string with that id instead of reading
// through the pointer.
bool IsResourceId(LPCSTR psz)
{
    return psz != nullptr && IS_INTRESOURCE(psz);
}

std::string WideToAnsi(LPCWSTR pwsz)
{
    if (pwsz == nullptr || *pwsz == 0)
        return std::string();
    int n = WideCharToMultiByte(CP_ACP, 0, pwsz, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return std::string();
    // With a source length of -1 the count includes the terminator: L"ab" gives 3, so the string
    // gets 2 characters and the second call writes its null over the string's own terminator.
    std::string s(static_cast<size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, pwsz, -1, &s[0], n, nullptr, nullptr);
    return s;
}

std::string VFormat(LPCSTR pszFormat, va_list args)
{
    if (pszFormat == nullptr)
        return std::string();
    va_list copy;
    // _vscprintf uses up the list it is given, so it measures with a copy and args is still unread
    // for _vsnprintf.
    va_copy(copy, args);
    int n = _vscprintf(pszFormat, copy);
    va_end(copy);
    if (n <= 0)
        return std::string();
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    _vsnprintf(buf.data(), buf.size(), pszFormat, args);
    buf[static_cast<size_t>(n)] = 0;
    return std::string(buf.data(), static_cast<size_t>(n));
}

std::string VFormatMessage(LPCSTR pszFormat, va_list* args)
{
    if (pszFormat == nullptr)
        return std::string();
    LPSTR out = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // out, which is why a pointer to the pointer is passed and LocalFree is needed afterwards.
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, pszFormat, 0, 0,
                               reinterpret_cast<LPSTR>(&out), 0, args);
    std::string s;
    if (n != 0 && out != nullptr)
        s.assign(out, n);
    if (out != nullptr)
        LocalFree(out);
    return s;
}

bool InSet(char ch, LPCSTR set)
{
    // strchr also finds the terminating null, so without the test on ch a zero byte in the string
    // would count as a member of the set.
    return set != nullptr && ch != 0 && strchr(set, ch) != nullptr;
}

}  // namespace

CString::CString(LPCSTR psz)
{
    if (IsResourceId(psz))
        LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psz)));
    else if (psz != nullptr)
        m_str = psz;
}

CString::CString(LPCSTR pch, int nLength)
{
    if (pch != nullptr && nLength > 0)
        m_str.assign(pch, static_cast<size_t>(nLength));
}

CString::CString(LPCWSTR pwsz) : m_str(WideToAnsi(pwsz))
{
}

CString::CString(char ch, int nRepeat)
{
    if (nRepeat > 0)
        m_str.assign(static_cast<size_t>(nRepeat), ch);
}

CString& CString::operator=(LPCSTR psz)
{
    if (IsResourceId(psz))
        LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psz)));
    else if (psz == nullptr)
        m_str.clear();
    else
        m_str = psz;
    return *this;
}

CString& CString::operator=(LPCWSTR pwsz)
{
    m_str = WideToAnsi(pwsz);
    return *this;
}

CString& CString::operator=(char ch)
{
    m_str.assign(1, ch);
    return *this;
}

// Compares by multibyte characters under the current multibyte code page rather than byte by byte.
// A null argument counts as an empty string, as in the three comparisons below.
int CString::Compare(LPCSTR psz) const
{
    return _mbscmp(reinterpret_cast<const unsigned char*>(m_str.c_str()),
                   reinterpret_cast<const unsigned char*>(psz ? psz : ""));
}

int CString::CompareNoCase(LPCSTR psz) const
{
    return _mbsicmp(reinterpret_cast<const unsigned char*>(m_str.c_str()),
                    reinterpret_cast<const unsigned char*>(psz ? psz : ""));
}

int CString::Collate(LPCSTR psz) const
{
    return _mbscoll(reinterpret_cast<const unsigned char*>(m_str.c_str()),
                    reinterpret_cast<const unsigned char*>(psz ? psz : ""));
}

int CString::CollateNoCase(LPCSTR psz) const
{
    return _mbsicoll(reinterpret_cast<const unsigned char*>(m_str.c_str()),
                     reinterpret_cast<const unsigned char*>(psz ? psz : ""));
}

CString CString::Mid(int nFirst) const
{
    // A negative start counts as 0 here as well, so that Mid(-2) on "hello" asks for 5 characters,
    // not 7. A start past the end gives a negative count, which the other overload turns into 0.
    return Mid(nFirst, GetLength() - (nFirst < 0 ? 0 : nFirst));
}

CString CString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    int len = GetLength();
    // The start must be clamped before the count, because the room left is measured from it: on
    // "hello", Mid(3, 10) is cut to 2 characters and gives "lo". It also keeps substr from
    // throwing on a start past the end.
    if (nFirst > len)
        nFirst = len;
    if (nCount > len - nFirst)
        nCount = len - nFirst;
    return CString(m_str.substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    int len = GetLength();
    if (nCount > len)
        nCount = len;
    return Mid(len - nCount, nCount);
}

CString CString::SpanIncluding(LPCSTR pszCharSet) const
{
    return Left(static_cast<int>(strspn(m_str.c_str(), pszCharSet ? pszCharSet : "")));
}

CString CString::SpanExcluding(LPCSTR pszCharSet) const
{
    return Left(static_cast<int>(strcspn(m_str.c_str(), pszCharSet ? pszCharSet : "")));
}

// Returns the next token and moves iStart past it and one delimiter. With "a,,b" and ",", the
// first call from 0 gives "a" and sets iStart to 2; the second skips the comma there, gives "b"
// and sets 4. The third finds nothing left, returns an empty string and sets iStart to -1, which
// is the sign to stop, since runs of delimiters do not produce empty tokens.
CString CString::Tokenize(LPCSTR pszTokens, int& iStart) const
{
    if (iStart < 0 || iStart >= GetLength()) {
        iStart = -1;
        return CString();
    }
    const char* set = pszTokens ? pszTokens : "";
    const char* p = m_str.c_str() + iStart;
    p += strspn(p, set);
    if (*p == 0) {
        iStart = -1;
        return CString();
    }
    size_t n = strcspn(p, set);
    CString token(p, static_cast<int>(n));
    iStart = static_cast<int>((p - m_str.c_str()) + n + (p[n] ? 1 : 0));
    return token;
}

CString& CString::MakeUpper()
{
    if (!m_str.empty())
        CharUpperBuffA(&m_str[0], static_cast<DWORD>(m_str.size()));
    return *this;
}

CString& CString::MakeLower()
{
    if (!m_str.empty())
        CharLowerBuffA(&m_str[0], static_cast<DWORD>(m_str.size()));
    return *this;
}

CString& CString::MakeReverse()
{
    m_str.assign(m_str.rbegin(), m_str.rend());
    return *this;
}

int CString::Replace(char chOld, char chNew)
{
    int n = 0;
    for (char& c : m_str) {
        if (c == chOld) {
            c = chNew;
            ++n;
        }
    }
    return n;
}

int CString::Replace(LPCSTR pszOld, LPCSTR pszNew)
{
    if (pszOld == nullptr || *pszOld == 0)
        return 0;
    // Copies are taken because the arguments may point into m_str, which the loop changes.
    std::string from(pszOld), to(pszNew ? pszNew : "");
    int n = 0;
    size_t pos = 0;
    while ((pos = m_str.find(from, pos)) != std::string::npos) {
        m_str.replace(pos, from.size(), to);
        // Continues after the inserted text, so replacing "a" with "aa" ends instead of matching
        // its own output.
        pos += to.size();
        ++n;
    }
    return n;
}

int CString::Remove(char ch)
{
    size_t before = m_str.size();
    std::string out;
    out.reserve(before);
    for (char c : m_str)
        if (c != ch)
            out += c;
    m_str.swap(out);
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int iIndex, char ch)
{
    if (iIndex < 0)
        iIndex = 0;
    if (iIndex > GetLength())
        iIndex = GetLength();
    m_str.insert(static_cast<size_t>(iIndex), 1, ch);
    return GetLength();
}

int CString::Insert(int iIndex, LPCSTR psz)
{
    if (iIndex < 0)
        iIndex = 0;
    if (iIndex > GetLength())
        iIndex = GetLength();
    if (psz != nullptr)
        m_str.insert(static_cast<size_t>(iIndex), psz);
    return GetLength();
}

int CString::Delete(int iIndex, int nCount)
{
    if (iIndex < 0)
        iIndex = 0;
    // erase cuts a count that runs past the end, so only the start needs checking here.
    if (nCount > 0 && iIndex < GetLength())
        m_str.erase(static_cast<size_t>(iIndex), static_cast<size_t>(nCount));
    return GetLength();
}

CString& CString::Trim()
{
    // Trimming the right end first leaves fewer characters for TrimLeft to move down.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char chTarget)
{
    return TrimRight(chTarget).TrimLeft(chTarget);
}

CString& CString::Trim(LPCSTR pszTargets)
{
    return TrimRight(pszTargets).TrimLeft(pszTargets);
}

CString& CString::TrimLeft()
{
    size_t i = 0;
    // The cast is needed because isspace is undefined for negative values, which bytes above 0x7F
    // have when char is signed.
    while (i < m_str.size() && isspace(static_cast<unsigned char>(m_str[i])))
        ++i;
    m_str.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(char chTarget)
{
    size_t i = 0;
    while (i < m_str.size() && m_str[i] == chTarget)
        ++i;
    m_str.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(LPCSTR pszTargets)
{
    size_t i = 0;
    while (i < m_str.size() && InSet(m_str[i], pszTargets))
        ++i;
    m_str.erase(0, i);
    return *this;
}

CString& CString::TrimRight()
{
    size_t n = m_str.size();
    while (n > 0 && isspace(static_cast<unsigned char>(m_str[n - 1])))
        --n;
    m_str.resize(n);
    return *this;
}

CString& CString::TrimRight(char chTarget)
{
    size_t n = m_str.size();
    while (n > 0 && m_str[n - 1] == chTarget)
        --n;
    m_str.resize(n);
    return *this;
}

CString& CString::TrimRight(LPCSTR pszTargets)
{
    size_t n = m_str.size();
    while (n > 0 && InSet(m_str[n - 1], pszTargets))
        --n;
    m_str.resize(n);
    return *this;
}

int CString::Find(char ch, int iStart) const
{
    if (iStart < 0 || iStart >= GetLength())
        return -1;
    size_t pos = m_str.find(ch, static_cast<size_t>(iStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(LPCSTR pszSub, int iStart) const
{
    // Unlike the overload for one character, this accepts a start equal to the length, where an
    // empty substring is still found.
    if (pszSub == nullptr || iStart < 0 || iStart > GetLength())
        return -1;
    size_t pos = m_str.find(pszSub, static_cast<size_t>(iStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const
{
    size_t pos = m_str.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(LPCSTR pszCharSet) const
{
    if (pszCharSet == nullptr)
        return -1;
    size_t pos = m_str.find_first_of(pszCharSet);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

void CString::Format(LPCSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::Format(UINT nFormatID, ...)
{
    CString format;
    // If the id has no string, format stays empty and so does the result.
    format.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCSTR pszFormat, va_list args)
{
    // The new text is complete before m_str is replaced, so an argument may point into this
    // string's own buffer.
    m_str = VFormat(pszFormat, args);
}

void CString::AppendFormat(LPCSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    AppendFormatV(pszFormat, args);
    va_end(args);
}

void CString::AppendFormatV(LPCSTR pszFormat, va_list args)
{
    m_str += VFormat(pszFormat, args);
}

void CString::FormatMessage(LPCSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    m_str = VFormatMessage(pszFormat, &args);
    va_end(args);
}

void CString::FormatMessage(UINT nFormatID, ...)
{
    CString format;
    format.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    m_str = VFormatMessage(format, &args);
    va_end(args);
}

BOOL CString::LoadString(UINT nID)
{
    return LoadString(AfxGetResourceHandle(), nID);
}

BOOL CString::LoadString(HINSTANCE hInstance, UINT nID)
{
    // A string table entry is counted UTF-16; the ANSI text is its conversion.
    LPCWSTR pwsz = nullptr;
    // With a buffer length of 0, LoadStringW copies nothing; it stores a pointer to the resource
    // itself and returns the length in characters. That text need not end in a null, so the
    // counted copy below supplies the terminator that WideToAnsi relies on.
    int n = LoadStringW(hInstance, nID, reinterpret_cast<LPWSTR>(&pwsz), 0);
    if (n <= 0 || pwsz == nullptr) {
        m_str.clear();
        return FALSE;
    }
    std::wstring w(pwsz, static_cast<size_t>(n));
    m_str = WideToAnsi(w.c_str());
    return TRUE;
}

LPSTR CString::GetBuffer()
{
    return &m_str[0];
}

// Growing fills the new part with nulls and changes the length at once: "ab" with a minimum of 10
// has length 10 until ReleaseBuffer is called. The pointer holds only until the string is next
// changed in size.
LPSTR CString::GetBuffer(int nMinBufferLength)
{
    if (nMinBufferLength > GetLength())
        m_str.resize(static_cast<size_t>(nMinBufferLength));
    return &m_str[0];
}

LPSTR CString::GetBufferSetLength(int nLength)
{
    m_str.resize(static_cast<size_t>(nLength < 0 ? 0 : nLength));
    return &m_str[0];
}

void CString::ReleaseBuffer(int nNewLength)
{
    // A negative length means that the text ends at its first null; in the example at GetBuffer
    // this brings 10 back to 2. The search stops at the current size if there is no null.
    if (nNewLength < 0)
        nNewLength = static_cast<int>(strnlen(m_str.c_str(), m_str.size()));
    if (nNewLength > GetLength())
        nNewLength = GetLength();
    m_str.resize(static_cast<size_t>(nNewLength));
}

BSTR CString::AllocSysString() const
{
    // The length is given explicitly, so n counts no terminator; SysAllocStringLen adds its own.
    // The caller owns the result and frees it with SysFreeString. An empty string gives an empty
    // BSTR, and null means that the allocation failed.
    int n = MultiByteToWideChar(CP_ACP, 0, m_str.data(), GetLength(), nullptr, 0);
    BSTR b = SysAllocStringLen(nullptr, static_cast<UINT>(n));
    if (b != nullptr && n > 0)
        MultiByteToWideChar(CP_ACP, 0, m_str.data(), GetLength(), b, n);
    return b;
}

// With no second insert, a %2 in the resource string is dropped from the result.
void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1)
{
    AfxFormatString2(rString, nIDS, lpsz1, nullptr);
}

// Replaces %1 and %2 in a resource string: "Open %1?" with "a.txt" gives "Open a.txt?". A
// placeholder whose insert is null disappears, and other uses of % are copied as they stand. The
// format is scanned just once, so a %2 inside the first insert is not expanded.
void AFXAPI AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2)
{
    CString format;
    format.LoadString(nIDS);
    CString result;
    for (int i = 0; i < format.GetLength(); ++i) {
        char c = format[i];
        if (c == '%' && i + 1 < format.GetLength() && (format[i + 1] == '1' || format[i + 1] == '2')) {
            LPCSTR insert = format[i + 1] == '1' ? lpsz1 : lpsz2;
            if (insert != nullptr)
                result += insert;
            // Skips the digit; the loop's own increment skips the percent sign.
            ++i;
        } else {
            result += c;
        }
    }
    // Assigned last, so the inserts may point into rString.
    rString = result;
}
