// Downloading a URL into a file.
#include "KORFileTool.h"

#include <afxinet.h>
#include <iterator>
#include <memory>
#include <string>

namespace {

const DWORD kDownloadFlags = 0x84000902;  // binary, reload, no cache write, no-cache pragma
const UINT kBlockSize = 512;

void ReportException(CException* e)
{
    char text[256] = "";
    e->GetErrorMessage(text, std::size(text) - 1);
    OutputDebugStringA(text);
    e->Delete();
}

bool IsNotFoundPage(const std::string& firstBlock)
{
    return firstBlock.find("<TITLE>404 Not Found</TITLE>") != std::string::npos;
}

// A silent server ends the wait for the connection, the answer and each block.
void SetTimeouts(CInternetSession& session, DWORD timeoutMs)
{
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT,
                         INTERNET_OPTION_DATA_SEND_TIMEOUT, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT})
        session.SetOption(option, timeoutMs);
}

}  // namespace

BOOL CKORFileTool::DownloadUrlToFile(LPCSTR url, LPCSTR filePath, const KorDownloadLimits& limits)
{
    if (url == nullptr || filePath == nullptr)
        return FALSE;
    // The data goes into a file beside the destination, which replaces the
    // destination only when the whole download succeeded.
    CString partPath = CString(filePath) + ".part";
    bool partCreated = false;
    try {
        CInternetSession session(nullptr, 1);
        SetTimeouts(session, limits.timeoutMs);
        std::unique_ptr<CStdioFile> remote(session.OpenURL(url, 1, kDownloadFlags));
        if (!remote)
            return FALSE;
        if (auto* http = dynamic_cast<CHttpFile*>(remote.get())) {
            DWORD status = 0;
            if (!http->QueryInfoStatusCode(status) || status == 0 || status >= 400)
                return FALSE;
        }
        char block[kBlockSize];
        UINT n = remote->Read(block, kBlockSize);
        if (IsNotFoundPage(std::string(block, n)))
            return FALSE;

        CFile file(partPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        partCreated = true;
        ULONGLONG total = 0;
        while (n > 0) {
            total += n;
            if (total > limits.maxBytes) {
                file.Close();
                DeleteFileA(partPath);
                return FALSE;
            }
            file.Write(block, n);
            n = remote->Read(block, kBlockSize);
        }
        file.Close();
        remote->Close();
    } catch (CException* e) {
        ReportException(e);
        if (partCreated)
            DeleteFileA(partPath);
        return FALSE;
    }
    if (!MoveFileExA(partPath, filePath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
        DeleteFileA(partPath);
        return FALSE;
    }
    return TRUE;
}
