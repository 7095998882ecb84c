// Downloading a URL into a file.
#include "KORFileTool.h"

#include <afxinet.h>
#include <afxwin.h>
#include <memory>
#include <string>
#include <type_traits>

namespace {

const DWORD kDownloadFlags = 0x84000902;  // binary, reload, no cache write, no-cache pragma
const UINT kBlockSize = 512;

struct InternetHandleClose
{
    void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<std::remove_pointer_t<HINTERNET>, InternetHandleClose>;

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
    URL_COMPONENTSA parts = {};
    parts.dwStructSize = sizeof(parts);
    char host[INTERNET_MAX_HOST_NAME_LENGTH] = "";
    std::string path(INTERNET_MAX_URL_LENGTH, '\0');
    std::string extra(INTERNET_MAX_URL_LENGTH, '\0');
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof(host);
    parts.lpszUrlPath = &path[0];
    parts.dwUrlPathLength = static_cast<DWORD>(path.size());
    parts.lpszExtraInfo = &extra[0];
    parts.dwExtraInfoLength = static_cast<DWORD>(extra.size());
    if (!InternetCrackUrlA(url, 0, 0, &parts))
        return nullptr;
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
        return InternetHandle(InternetOpenUrlA(session, url, nullptr, 0, kDownloadFlags, 0));

    connection.reset(InternetConnectA(session, host, parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection)
        return nullptr;
    SetTimeouts(connection.get(), timeoutMs);
    const std::string object = std::string(parts.lpszUrlPath) + parts.lpszExtraInfo;
    const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? INTERNET_FLAG_SECURE : 0;
    InternetHandle request(
        HttpOpenRequestA(connection.get(), "GET", object.empty() ? "/" : object.c_str(), nullptr, nullptr, nullptr,
                         kDownloadFlags | secure, 0));
    if (!request)
        return nullptr;
    SetTimeouts(request.get(), timeoutMs);
    static const char kNoCache[] = "Pragma: no-cache\r\n";
    if (!HttpSendRequestA(request.get(), kNoCache, static_cast<DWORD>(-1), nullptr, 0))
        return nullptr;
    DWORD status = 0;
    DWORD size = sizeof(status);
    if (!HttpQueryInfoA(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
        status == 0 || status >= 400)
        return nullptr;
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
    SetTimeouts(session.get(), limits.timeoutMs);
    InternetHandle connection;
    InternetHandle answer = OpenDownload(session.get(), url, limits.timeoutMs, connection);
    if (!answer)
        return FALSE;
    // The data goes into a file beside the destination, which replaces the
    // destination only when the whole download succeeded.
    const CString partPath = CString(filePath) + ".part";
    bool notFoundPage = false;
    const bool copied = CopyBody(answer.get(), partPath, limits.maxBytes, notFoundPage);
    answer.reset();
    if (copied && MoveFileExA(partPath, filePath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
        return TRUE;
    DeleteFileA(partPath);
    return FALSE;
}
