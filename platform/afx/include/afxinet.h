// Internet access over WinINet: a session that opens URLs as files. Failures
// throw CInternetException* with the WinINet or Windows error code.
#pragma once

#include "afx.h"

#include <wininet.h>
#include <vector>

class CInternetException : public CException
{
    DECLARE_DYNAMIC(CInternetException)
public:
    explicit CInternetException(DWORD dwError);

    // WinINet's own text for its codes (ERROR_INTERNET_*), the system text
    // for the others; for ERROR_INTERNET_EXTENDED_ERROR the server's answer.
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

    DWORD_PTR m_dwContext;
    DWORD m_dwError;
};

// dwError 0 takes GetLastError().
[[noreturn]] void AFXAPI AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError = 0);

// A file read from (or written to) an Internet handle. It never uses the C
// stream of CStdioFile; Seek and GetPosition are not available.
class CInternetFile : public CStdioFile
{
    DECLARE_DYNAMIC(CInternetFile)
public:
    // Takes over hFile (closed by Close or the destructor).
    CInternetFile(HINTERNET hFile, HINTERNET hSession, LPCSTR pstrFileName, LPCSTR pstrServer, DWORD_PTR dwContext,
                  BOOL bReadMode);
    ~CInternetFile() override;
    CInternetFile(const CInternetFile&) = delete;
    CInternetFile& operator=(const CInternetFile&) = delete;

    operator HINTERNET() const { return m_hFile; }
    DWORD_PTR GetContext() const { return m_dwContext; }

    // Fewer bytes than asked only at the end of the data.
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    // Lines end at '\n'; '\r' is dropped. The CString form removes the '\n',
    // the buffer form keeps it. FALSE / null at the end of the data.
    BOOL ReadString(CString& rString) override;
    LPSTR ReadString(LPSTR pstr, UINT nMax) override;
    void WriteString(LPCSTR pstr) override;
    // The bytes that can be read now without waiting for the network.
    ULONGLONG GetLength() const override;
    void Abort() override;
    void Flush() override;
    void Close() override;

protected:
    HINTERNET m_hFile;
    HINTERNET m_hSession;
    BOOL m_bReadMode;
    DWORD_PTR m_dwContext;
    CString m_strServerName;

private:
    // Refills the line buffer when it is used up; false at the end of the data.
    bool FillReadBuffer();

    std::vector<BYTE> m_readBuffer;
    UINT m_nReadBufferPos = 0;
    UINT m_nReadBufferBytes = 0;
};

class CHttpFile : public CInternetFile
{
    DECLARE_DYNAMIC(CHttpFile)
public:
    CHttpFile(HINTERNET hFile, HINTERNET hSession, LPCSTR pstrObject, LPCSTR pstrServer, LPCSTR pstrVerb,
              DWORD_PTR dwContext);

    // HttpQueryInfo: HTTP_QUERY_* levels; the DWORD form adds HTTP_QUERY_FLAG_NUMBER.
    BOOL QueryInfo(DWORD dwInfoLevel, LPVOID lpvBuffer, LPDWORD lpdwBufferLength, LPDWORD lpdwIndex = nullptr) const;
    BOOL QueryInfo(DWORD dwInfoLevel, CString& str, LPDWORD lpdwIndex = nullptr) const;
    BOOL QueryInfo(DWORD dwInfoLevel, DWORD& dwResult, LPDWORD lpdwIndex = nullptr) const;
    BOOL QueryInfoStatusCode(DWORD& dwStatusCode) const;

    CString GetVerb() const { return m_strVerb; }
    // The path and query of the request.
    CString GetObject() const { return m_strObject; }
    // The URL the data came from (after redirections).
    CString GetFileURL() const;

protected:
    CString m_strVerb;
    CString m_strObject;
};

class CInternetSession : public CObject
{
    DECLARE_DYNAMIC(CInternetSession)
public:
    // A null agent sends the application name. Throws CInternetException*
    // when WinINet cannot open a session.
    explicit CInternetSession(LPCSTR pstrAgent = nullptr, DWORD_PTR dwContext = 1,
                              DWORD dwAccessType = PRE_CONFIG_INTERNET_ACCESS, LPCSTR pstrProxyName = nullptr,
                              LPCSTR pstrProxyBypass = nullptr, DWORD dwFlags = 0);
    ~CInternetSession() override;
    CInternetSession(const CInternetSession&) = delete;
    CInternetSession& operator=(const CInternetSession&) = delete;

    // Options of the session handle (INTERNET_OPTION_*); the handles of its
    // files take them over when they are opened.
    BOOL QueryOption(DWORD dwOption, LPVOID lpBuffer, LPDWORD lpdwBufLen) const;
    BOOL QueryOption(DWORD dwOption, DWORD& dwValue) const;
    BOOL QueryOption(DWORD dwOption, CString& refString) const;
    BOOL SetOption(DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength, DWORD dwFlags = 0);
    BOOL SetOption(DWORD dwOption, DWORD dwValue, DWORD dwFlags = 0);

    // Opens a URL for reading: a CHttpFile for http and https, a CStdioFile
    // for file:, a CInternetFile for other schemes. The caller deletes the
    // file. dwContext 1 takes the session's context. Throws
    // CInternetException* when the server cannot be reached (an answer
    // with an error status is a file: ask QueryInfoStatusCode), and
    // CFileException* for a file: URL that cannot be opened.
    CStdioFile* OpenURL(LPCSTR pstrURL, DWORD_PTR dwContext = 1, DWORD dwFlags = INTERNET_FLAG_TRANSFER_ASCII,
                        LPCSTR pstrHeaders = nullptr, DWORD dwHeadersLength = 0);

    virtual void Close();

    operator HINTERNET() const { return m_hSession; }
    DWORD_PTR GetContext() const { return m_dwContext; }

protected:
    DWORD_PTR m_dwContext;
    HINTERNET m_hSession;
};
