/*
 * Moves values between memory and a CFile through one byte buffer, in one direction per archive.
 * The numeric operators hand a value's raw bytes to Write or Read, which drain or refill the
 * buffer as it runs out. m_lpBufCur is the next byte to use; m_lpBufMax ends the valid data when
 * loading and the buffer space when storing. Stored bytes can wait in the buffer until Flush or
 * Close, so the CFile must stay open until then.
 */
#include "afxarch.h"

#include <algorithm>
#include <string>

namespace {

// The string form marks UTF-16 text with 0xFF 0xFFFE before the length.
const WORD kUnicodeMarker = 0xFFFE;

// The explicit length lets embedded zeros through and leaves out a terminator. The first call only
// measures, since one character can need several bytes.
CString WideToAnsi(const std::wstring& wide)
{
    if (wide.empty())
        return CString();
    int length = static_cast<int>(wide.size());
    int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), length, &ansi[0], n, nullptr, nullptr);
    return CString(ansi);
}

// The length that follows a 0xFF byte and the WORD after it: that WORD, or
// the DWORD that follows when it is 0xFFFF.
DWORD LongLength(CArchive& ar, WORD wLength)
{
    if (wLength != 0xFFFF)
        return wLength;
    DWORD dwLength;
    ar >> dwLength;
    return dwLength;
}

}  // namespace

// A buffer passed in lpBuf stays the caller's: it must hold nBufSize bytes and outlive the
// archive. The size is raised to at least 1, as Read and Write could not advance with an empty
// buffer.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pFile(pFile), m_nMode(nMode), m_nBufSize(static_cast<UINT>(std::max(nBufSize, 1)))
{
    if (pFile == nullptr)
        AfxThrowInvalidArgException();
    m_strFileName = pFile->GetFilePath();
    if (lpBuf == nullptr) {
        m_ownBuffer.reset(new BYTE[m_nBufSize]);
        lpBuf = m_ownBuffer.get();
    }
    m_lpBufStart = static_cast<BYTE*>(lpBuf);
    m_lpBufCur = m_lpBufStart;
    // A loading buffer starts out empty, which makes the first read call FillBuffer; a storing one
    // starts with all its space free.
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
    if (IsLoading())
        m_loadArray.push_back(LoadedItem{nullptr, nullptr});
}

// A failed final write is swallowed here, because a destructor must not throw; call Close first to
// hear of it.
CArchive::~CArchive()
{
    if (m_pFile != nullptr && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
}

void CArchive::Throw(int cause) const
{
    AfxThrowArchiveException(cause, m_strFileName);
}

// Hands out the schema once: it is reset to -1, so a second call during the same Serialize gets
// -1.
UINT CArchive::GetObjectSchema()
{
    UINT nResult = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return nResult;
}

void CArchive::WriteBuffer()
{
    if (m_pFile == nullptr)
        Throw(CArchiveException::genericException);
    UINT n = static_cast<UINT>(m_lpBufCur - m_lpBufStart);
    if (n != 0)
        m_pFile->Write(m_lpBufStart, n);
    m_lpBufCur = m_lpBufStart;
}

// Overwrites the buffer, so callers come here only when it is used up. Reading 0 bytes means end
// of file.
bool CArchive::FillBuffer()
{
    if (m_pFile == nullptr)
        Throw(CArchiveException::genericException);
    UINT n = m_pFile->Read(m_lpBufStart, m_nBufSize);
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = m_lpBufStart + n;
    return n != 0;
}

// Returns less than nMax only at the end of the file. With 10 bytes buffered and 25 wanted, it
// copies 10, refills and goes on.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (!IsLoading())
        Throw(CArchiveException::writeOnly);
    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT nRead = 0;
    while (nRead < nMax) {
        if (m_lpBufCur == m_lpBufMax && !FillBuffer())
            break;
        UINT n = std::min(nMax - nRead, static_cast<UINT>(m_lpBufMax - m_lpBufCur));
        memcpy(out + nRead, m_lpBufCur, n);
        m_lpBufCur += n;
        nRead += n;
    }
    return nRead;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (!IsStoring())
        Throw(CArchiveException::readOnly);
    const BYTE* in = static_cast<const BYTE*>(lpBuf);
    while (nMax > 0) {
        if (m_lpBufCur == m_lpBufMax)
            WriteBuffer();
        UINT n = std::min(nMax, static_cast<UINT>(m_lpBufMax - m_lpBufCur));
        memcpy(m_lpBufCur, in, n);
        m_lpBufCur += n;
        in += n;
        nMax -= n;
    }
}

void CArchive::Flush()
{
    if (IsStoring()) {
        WriteBuffer();
        return;
    }
    // The file has been read ahead of the caller. With 4096 bytes buffered and 100 consumed, this
    // seeks back 3996, so that the file position matches what was taken from the archive.
    if (m_pFile != nullptr && m_lpBufCur != m_lpBufMax)
        m_pFile->Seek(-static_cast<LONGLONG>(m_lpBufMax - m_lpBufCur), CFile::current);
    m_lpBufCur = m_lpBufMax = m_lpBufStart;
}

void CArchive::Close()
{
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_pFile = nullptr;
    m_lpBufCur = m_lpBufStart;
}

// Leaves the byte in the buffer: after true, m_lpBufCur points at it, so a caller can consume it
// with a plain increment.
bool CArchive::PeekByte(BYTE& by)
{
    if (m_lpBufCur == m_lpBufMax && !FillBuffer())
        return false;
    by = *m_lpBufCur;
    return true;
}

bool CArchive::ReadByte(BYTE& by)
{
    if (!IsLoading())
        Throw(CArchiveException::writeOnly);
    if (!PeekByte(by))
        return false;
    ++m_lpBufCur;
    return true;
}

void CArchive::WriteString(LPCSTR lpsz)
{
    if (lpsz != nullptr)
        Write(lpsz, static_cast<UINT>(strlen(lpsz)));
}

// nMax counts the terminator. CR, LF and CR LF are each stored as one '\n', which tells a finished
// line from one cut by the buffer: with nMax 4, the line "abcde" arrives as "abc" and then "de\n".
// Null means that the file ended before any byte.
LPSTR CArchive::ReadString(LPSTR lpsz, UINT nMax)
{
    if (lpsz == nullptr || nMax == 0)
        AfxThrowInvalidArgException();
    UINT nRead = 0;
    BYTE by = 0;
    bool any = false;
    while (nRead + 1 < nMax && ReadByte(by)) {
        any = true;
        if (by == '\r' || by == '\n') {
            BYTE next;
            // Peeking swallows the LF of a CR LF pair even when it falls in the next buffer load,
            // and leaves any other byte for the next read.
            if (by == '\r' && PeekByte(next) && next == '\n')
                ++m_lpBufCur;
            lpsz[nRead++] = '\n';
            break;
        }
        lpsz[nRead++] = static_cast<char>(by);
    }
    lpsz[nRead] = '\0';
    return any || nMax == 1 ? lpsz : nullptr;
}

// Unlike the other overload, drops the line end. An empty line gives TRUE and an empty string;
// FALSE means that nothing was left to read.
BOOL CArchive::ReadString(CString& rString)
{
    std::string line;
    BYTE by = 0;
    bool any = false;
    while (ReadByte(by)) {
        any = true;
        if (by == '\r' || by == '\n') {
            BYTE next;
            if (by == '\r' && PeekByte(next) && next == '\n')
                ++m_lpBufCur;
            break;
        }
        line += static_cast<char>(by);
    }
    rString = CString(line);
    return any;
}

template <class T>
CArchive& CArchive::Insert(T value)
{
    // Windows runs little-endian only, so the bytes in memory are the file's.
    Write(&value, sizeof(value));
    return *this;
}

template <class T>
CArchive& CArchive::Extract(T& value)
{
    if (Read(&value, sizeof(value)) != sizeof(value))
        Throw(CArchiveException::endOfFile);
    return *this;
}

CArchive& CArchive::operator<<(BYTE by)
{
    return Insert(by);
}
CArchive& CArchive::operator<<(WORD w)
{
    return Insert(w);
}
CArchive& CArchive::operator<<(LONG l)
{
    return Insert(l);
}
CArchive& CArchive::operator<<(DWORD dw)
{
    return Insert(dw);
}
CArchive& CArchive::operator<<(int i)
{
    return Insert(static_cast<LONG>(i));
}
CArchive& CArchive::operator<<(UINT u)
{
    return Insert(static_cast<LONG>(u));
}
CArchive& CArchive::operator<<(short w)
{
    return Insert(static_cast<WORD>(w));
}
CArchive& CArchive::operator<<(char ch)
{
    return Insert(static_cast<BYTE>(ch));
}
CArchive& CArchive::operator<<(wchar_t ch)
{
    return Insert(static_cast<WORD>(ch));
}
CArchive& CArchive::operator<<(bool b)
{
    return Insert(static_cast<BYTE>(b ? 1 : 0));
}
CArchive& CArchive::operator<<(float f)
{
    return Insert(f);
}
CArchive& CArchive::operator<<(double d)
{
    return Insert(d);
}
CArchive& CArchive::operator<<(LONGLONG dwdw)
{
    return Insert(dwdw);
}
CArchive& CArchive::operator<<(ULONGLONG dwdw)
{
    return Insert(dwdw);
}

CArchive& CArchive::operator>>(BYTE& by)
{
    return Extract(by);
}
CArchive& CArchive::operator>>(WORD& w)
{
    return Extract(w);
}
CArchive& CArchive::operator>>(LONG& l)
{
    return Extract(l);
}
CArchive& CArchive::operator>>(DWORD& dw)
{
    return Extract(dw);
}
CArchive& CArchive::operator>>(float& f)
{
    return Extract(f);
}
CArchive& CArchive::operator>>(double& d)
{
    return Extract(d);
}
CArchive& CArchive::operator>>(LONGLONG& dwdw)
{
    return Extract(dwdw);
}
CArchive& CArchive::operator>>(ULONGLONG& dwdw)
{
    return Extract(dwdw);
}

CArchive& CArchive::operator>>(int& i)
{
    LONG l;
    Extract(l);
    i = static_cast<int>(l);
    return *this;
}

CArchive& CArchive::operator>>(UINT& u)
{
    LONG l;
    Extract(l);
    u = static_cast<UINT>(l);
    return *this;
}

CArchive& CArchive::operator>>(short& w)
{
    WORD word;
    Extract(word);
    w = static_cast<short>(word);
    return *this;
}

CArchive& CArchive::operator>>(char& ch)
{
    BYTE by;
    Extract(by);
    ch = static_cast<char>(by);
    return *this;
}

CArchive& CArchive::operator>>(wchar_t& ch)
{
    WORD w;
    Extract(w);
    ch = static_cast<wchar_t>(w);
    return *this;
}

CArchive& CArchive::operator>>(bool& b)
{
    BYTE by;
    Extract(by);
    b = by != 0;
    return *this;
}

// 0xFFFF is the escape for the long form, so the short form ends at 65534. A count of 65535 is
// written as FF FF, then FF FF 00 00.
void CArchive::WriteCount(DWORD_PTR dwCount)
{
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
    } else {
        *this << static_cast<WORD>(0xFFFF);
        *this << static_cast<DWORD>(dwCount);
    }
}

DWORD_PTR CArchive::ReadCount()
{
    WORD wCount;
    *this >> wCount;
    if (wCount != 0xFFFF)
        return wCount;
    DWORD dwCount;
    *this >> dwCount;
    return dwCount;
}

// The length takes one byte, 0xFF and a WORD, or 0xFF, 0xFFFF and a DWORD: 5 is 05, 300 is FF 2C
// 01 and 70000 is FF FF FF 70 11 01 00. 0xFFFE is kept out of the WORD form because the reader
// takes it for the UTF-16 marker.
CArchive& AFXAPI operator<<(CArchive& ar, const CString& str)
{
    DWORD nLength = static_cast<DWORD>(str.GetLength());
    if (nLength < 0xFF) {
        ar << static_cast<BYTE>(nLength);
    } else if (nLength < 0xFFFE) {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(nLength);
    } else {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << nLength;
    }
    ar.Write(str.GetString(), nLength);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, CString& str)
{
    bool unicode = false;
    BYTE bLength;
    ar >> bLength;
    DWORD nLength = bLength;
    if (bLength == 0xFF) {
        WORD wLength;
        ar >> wLength;
        if (wLength == kUnicodeMarker) {
            unicode = true;
            // After the marker the length starts over with its own byte, and counts UTF-16 units,
            // not bytes.
            ar >> bLength;
            nLength = bLength;
            if (bLength == 0xFF) {
                ar >> wLength;
                nLength = LongLength(ar, wLength);
            }
        } else {
            nLength = LongLength(ar, wLength);
        }
    }

    // Read in pieces, so that a broken length ends at the end of the file
    // instead of asking for gigabytes first.
    const DWORD chunkChars = 64 * 1024;
    UINT charSize = unicode ? sizeof(wchar_t) : sizeof(char);
    std::string bytes;
    for (DWORD done = 0; done < nLength;) {
        DWORD n = std::min(chunkChars, nLength - done);
        size_t at = bytes.size();
        bytes.resize(at + n * charSize);
        if (ar.Read(&bytes[at], n * charSize) != n * charSize)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        done += n;
    }

    if (unicode) {
        std::wstring wide(nLength, L'\0');
        if (nLength != 0)
            memcpy(&wide[0], bytes.data(), bytes.size());
        str = WideToAnsi(wide);
    } else {
        str = CString(bytes);
    }
    return ar;
}
