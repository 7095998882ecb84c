/*
 * Builds a canonical download address and fetches it through urlmon into the URL cache. The
 * address is also the key of the cache entry, so the string that was downloaded must be the one
 * passed to RemoveFromUrlCache. Library functions are looked up at run time, and a missing one is
 * a failure for the first two steps but is passed over by the removal.
 */
#include "DownloadUrl.h"

#include "DownloadBindStatusCallback.h"
#include "SetupProgressUi.h"
#include "SystemLibrary.h"

#include <wininet.h>

#include <vector>

namespace {

using CanonicalizeFn = BOOL(WINAPI*)(LPCSTR, LPSTR, LPDWORD, DWORD);
using DeleteCacheEntryFn = BOOL(WINAPI*)(LPCSTR);
using DownloadFn = HRESULT(WINAPI*)(LPUNKNOWN, LPCSTR, LPSTR, DWORD, DWORD, LPBINDSTATUSCALLBACK);

// urlmon keeps threads of its own that outlive a download (an aborted one
// too), so it stays loaded for the rest of the process.
const SystemLibrary& Urlmon()
{
    // No destructor runs for this object, not even at exit.
    static const SystemLibrary* urlmon = new SystemLibrary("urlmon.dll");
    return *urlmon;
}

}  // namespace

DWORD BuildDownloadUrl(LPCSTR base, LPCSTR name, std::string& url)
{
    url = base;
    if (url.empty() || url.back() != '/')
        url += '/';
    url += name;

    SystemLibrary wininet("wininet.dll");
    auto canonicalize = wininet.Proc<CanonicalizeFn>("InternetCanonicalizeUrlA");
    if (!canonicalize)
        return ERROR_PROC_NOT_FOUND;
    // Leaves room for escapes, which can turn one character into three: 7 characters get 15 bytes,
    // and a longer result takes the second try below.
    DWORD size = static_cast<DWORD>(url.size() * 2 + 1);
    std::vector<char> buffer(size);
    BOOL done = canonicalize(url.c_str(), buffer.data(), &size, 0);
    if (!done && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        buffer.resize(size + 1);
        size = static_cast<DWORD>(buffer.size());
        done = canonicalize(url.c_str(), buffer.data(), &size, 0);
    }
    if (!done)
        return GetLastError();
    // After success size is the length without the terminator.
    url.assign(buffer.data(), size);
    return 0;
}

DownloadResult DownloadToCache(SetupProgressUi& progress, const std::string& url, std::string& cacheFile)
{
    auto download = Urlmon().Proc<DownloadFn>("URLDownloadToCacheFileA");
    if (!download)
        return DownloadResult::Failed;
    auto* callback = new CDownloadBindStatusCallback(progress);
    char file[MAX_PATH] = "";
    HRESULT result = download(nullptr, url.c_str(), file, MAX_PATH, 0, callback);
    // Read before Release, which may delete the callback.
    DWORD responseCode = callback->ResponseCode();
    callback->Detach();
    callback->Release();
    // Tested first because a cancelled transfer can also come back as a failed result.
    if (progress.IsCancelled())
        return DownloadResult::Cancelled;
    // An HTTP error answer is cached like a file; it is no download.
    if (FAILED(result) || responseCode >= 400) {
        if (SUCCEEDED(result))
            RemoveFromUrlCache(url);
        return DownloadResult::Failed;
    }
    cacheFile = file;
    return DownloadResult::Done;
}

void RemoveFromUrlCache(const std::string& url)
{
    SystemLibrary wininet("wininet.dll");
    if (auto deleteEntry = wininet.Proc<DeleteCacheEntryFn>("DeleteUrlCacheEntryA"))
        deleteEntry(url.c_str());
}
