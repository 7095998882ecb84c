// Downloading a URL into a file.
#include "KORFileTool.h"
#include "KorHandle.h"
#include "KorInternetAddress.h"

#include <afxinet.h>
#include <afxwin.h>
#include <string>

namespace {

const DWORD kDownloadFlags = 0x84000902;  // binary, reload, no cache write, no-cache pragma
const UINT kBlockSize = 512;

using InternetHandle = KorInternetHandle;

bool IsNotFoundPage(const std::string& firstBlock)
{
    return firstBlock.find("<TITLE>404 Not Found</TITLE>") != std::string::npos;
}

// A silent server ends the wait for the connection, the answer and each
// block. WinINet takes the receive times from the connection handle, not
// from the session.
void SetTimeouts(HINTERNET handle, DWORD timeoutMs)
{
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT,
                         INTERNET_OPTION_DATA_SEND_TIMEOUT, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT})
        InternetSetOptionA(handle, option, &timeoutMs, sizeof(timeoutMs));
}

// The answer to a GET of the URL with a good status; null otherwise.
// Keeps the connection of an http address in connection.
InternetHandle OpenDownload(HINTERNET session, LPCSTR url, DWORD timeoutMs, InternetHandle& connection)
{
    KorInternetAddress address;
    if (!KorSplitInternetAddress(url, address))
        return {};
    if (address.scheme != INTERNET_SCHEME_HTTP && address.scheme != INTERNET_SCHEME_HTTPS)
        return InternetHandle(InternetOpenUrlA(session, url, nullptr, 0, kDownloadFlags, 0));

    connection.Reset(
        InternetConnectA(session, address.host.c_str(), address.port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection)
        return {};
    SetTimeouts(connection.Get(), timeoutMs);
    const DWORD secure = address.scheme == INTERNET_SCHEME_HTTPS ? INTERNET_FLAG_SECURE : 0;
    InternetHandle request(HttpOpenRequestA(connection.Get(), "GET", address.object.c_str(), nullptr, nullptr, nullptr,
                                            kDownloadFlags | secure, 0));
    if (!request)
        return {};
    SetTimeouts(request.Get(), timeoutMs);
    static const char kNoCache[] = "Pragma: no-cache\r\n";
    if (!HttpSendRequestA(request.Get(), kNoCache, static_cast<DWORD>(-1), nullptr, 0))
        return {};
    DWORD status = 0;
    DWORD size = sizeof(status);
    if (!HttpQueryInfoA(request.Get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
        status == 0 || status >= 400)
        return {};
    return request;
}

// Copies the answer into the file; false on a read or write error, a
// server that stays silent or a body beyond maxBytes.
bool CopyBody(HINTERNET answer, LPCSTR path, ULONGLONG maxBytes, bool& notFoundPage)
{
    char block[kBlockSize];
    DWORD n = 0;
    if (!InternetReadFile(answer, block, kBlockSize, &n))
        return false;
    notFoundPage = IsNotFoundPage(std::string(block, n));
    if (notFoundPage)
        return false;
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return false;
    ULONGLONG total = 0;
    try {
        while (n > 0) {
            total += n;
            if (total > maxBytes)
                return false;
            file.Write(block, n);
            if (!InternetReadFile(answer, block, kBlockSize, &n))
                return false;
        }
        file.Close();
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}

}  // namespace

BOOL CKORFileTool::DownloadUrlToFile(LPCSTR url, LPCSTR filePath, const KorDownloadLimits& limits)
{
    if (url == nullptr || filePath == nullptr)
        return FALSE;
    InternetHandle session(InternetOpenA(AfxGetAppName(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        return FALSE;
    SetTimeouts(session.Get(), limits.timeoutMs);
    InternetHandle connection;
    InternetHandle answer = OpenDownload(session.Get(), url, limits.timeoutMs, connection);
    if (!answer)
        return FALSE;
    // The data goes into a file beside the destination, which replaces the
    // destination only when the whole download succeeded.
    const CString partPath = CString(filePath) + ".part";
    bool notFoundPage = false;
    const bool copied = CopyBody(answer.Get(), partPath, limits.maxBytes, notFoundPage);
    answer.Reset();
    if (copied && MoveFileExA(partPath, filePath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
        return TRUE;
    DeleteFileA(partPath);
    return FALSE;
}
