/*
 * Reads and writes a WinINet file handle with the interface of a stdio file. ReadString takes text
 * from a read buffer that FillReadBuffer refills, while Read first drains that buffer and then
 * reads directly into the caller's memory, so the two can be mixed without losing bytes. Writes
 * are not buffered. Failed transfers are thrown as CInternetException. Close ends the file handle
 * but leaves the session handle alone.
 */
#include "afxinet.h"

#include <algorithm>

namespace {
const UINT kReadBufferSize = 4096;
}  // namespace

IMPLEMENT_DYNAMIC(CInternetFile, CStdioFile)

CInternetFile::CInternetFile(HINTERNET hFile, HINTERNET hSession, LPCSTR pstrFileName, LPCSTR pstrServer,
                             DWORD_PTR dwContext, BOOL bReadMode)
    : m_hFile(hFile), m_hSession(hSession), m_bReadMode(bReadMode), m_dwContext(dwContext), m_strServerName(pstrServer)
{
    m_strFileName = pstrFileName;
}

CInternetFile::~CInternetFile()
{
    Close();
}

// Returns true when at least one unread byte is in the buffer, and false at the end of the data.
// Unread bytes lie from m_nReadBufferPos up to m_nReadBufferBytes.
bool CInternetFile::FillReadBuffer()
{
    if (m_nReadBufferPos < m_nReadBufferBytes)
        return true;
    if (m_readBuffer.empty())
        m_readBuffer.resize(kReadBufferSize);
    DWORD n = 0;
    if (!InternetReadFile(m_hFile, m_readBuffer.data(), static_cast<DWORD>(m_readBuffer.size()), &n))
        AfxThrowInternetException(m_dwContext);
    // The positions change just after a successful read, so an exception leaves the buffer marked
    // as used up.
    m_nReadBufferPos = 0;
    m_nReadBufferBytes = n;
    return n > 0;
}

UINT CInternetFile::Read(void* lpBuf, UINT nCount)
{
    BYTE* out = static_cast<BYTE*>(lpBuf);
    // With 100 bytes unread and 300 asked for, 100 come from the buffer and the loop reads the
    // other 200 from the handle.
    UINT done = std::min(nCount, m_nReadBufferBytes - m_nReadBufferPos);
    if (done > 0) {
        memcpy(out, m_readBuffer.data() + m_nReadBufferPos, done);
        m_nReadBufferPos += done;
    }
    // InternetReadFile may stop short before the end: read on until the
    // request is filled or the data ends.
    while (done < nCount) {
        DWORD n = 0;
        if (!InternetReadFile(m_hFile, out + done, nCount - done, &n))
            AfxThrowInternetException(m_dwContext);
        // Success with zero bytes is WinINet's sign for the end of the data; the caller sees a
        // count below nCount.
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

void CInternetFile::Write(const void* lpBuf, UINT nCount)
{
    const BYTE* in = static_cast<const BYTE*>(lpBuf);
    while (nCount > 0) {
        DWORD n = 0;
        if (!InternetWriteFile(m_hFile, in, nCount, &n))
            AfxThrowInternetException(m_dwContext);
        // A success that writes nothing would keep the loop running forever, so it is treated as a
        // lost connection.
        if (n == 0)
            AfxThrowInternetException(m_dwContext, ERROR_INTERNET_CONNECTION_ABORTED);
        in += n;
        nCount -= n;
    }
}

// Reads one line without its line feed and drops carriage returns: "ab\r\ncd" gives "ab", then
// "cd", then FALSE.
BOOL CInternetFile::ReadString(CString& rString)
{
    rString.Empty();
    bool any = false;
    while (FillReadBuffer()) {
        // Set as soon as there is data, so an empty line still returns TRUE and differs from the
        // end of the data.
        any = true;
        const char* begin = reinterpret_cast<const char*>(m_readBuffer.data()) + m_nReadBufferPos;
        const char* end = reinterpret_cast<const char*>(m_readBuffer.data()) + m_nReadBufferBytes;
        const char* newline = std::find(begin, end, '\n');
        for (const char* p = begin; p != newline; ++p)
            if (*p != '\r')
                rString += *p;
        // Without a line feed, newline equals end: the buffer counts as used up and the loop
        // refills it to continue the same line.
        m_nReadBufferPos = static_cast<UINT>(newline - reinterpret_cast<const char*>(m_readBuffer.data()));
        if (newline != end) {
            ++m_nReadBufferPos;
            return TRUE;
        }
    }
    return any;
}

// Unlike the CString overload, this one keeps the line feed. A line that is too long is split:
// with nMax 5, "abcdef" gives "abcd" and the rest stays for the next call.
LPSTR CInternetFile::ReadString(LPSTR pstr, UINT nMax)
{
    if (pstr == nullptr || nMax == 0)
        return nullptr;
    UINT n = 0;
    bool more = true;
    // The room test comes first, so a full buffer causes no further read; the spare place is for
    // the terminating null.
    while (n + 1 < nMax && (more = FillReadBuffer())) {
        char ch = static_cast<char>(m_readBuffer[m_nReadBufferPos++]);
        if (ch == '\r')
            continue;
        pstr[n++] = ch;
        if (ch == '\n')
            break;
    }
    pstr[n] = 0;
    // Null means that the data ended before a character was stored. A stop for lack of room
    // returns pstr.
    return n == 0 && !more ? nullptr : pstr;
}

void CInternetFile::WriteString(LPCSTR pstr)
{
    if (pstr == nullptr)
        AfxThrowInvalidArgException();
    Write(pstr, static_cast<UINT>(strlen(pstr)));
}

// Counts what can be read now, on the handle and in the buffer, not the size of the whole
// resource, so the value changes as data arrives.
ULONGLONG CInternetFile::GetLength() const
{
    DWORD available = 0;
    if (m_hFile == nullptr || !InternetQueryDataAvailable(m_hFile, &available, 0, 0))
        available = 0;
    return static_cast<ULONGLONG>(available) + (m_nReadBufferBytes - m_nReadBufferPos);
}

void CInternetFile::Abort()
{
    Close();
}

void CInternetFile::Flush()
{
    // Writes go straight to the handle: nothing waits in a buffer.
}

void CInternetFile::Close()
{
    // The null test lets Close run again, as it does when the destructor follows an explicit
    // Close.
    if (m_hFile != nullptr) {
        InternetCloseHandle(m_hFile);
        m_hFile = nullptr;
    }
    m_nReadBufferPos = m_nReadBufferBytes = 0;
}
