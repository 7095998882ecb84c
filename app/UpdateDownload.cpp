/*
 * Fetches the update list on a detached thread while the owner polls GetState and takes the result
 * from Text. Thread and object have only the Shared block in common, and each holds a reference to
 * it, so the object can be destroyed while the thread still runs. One deadline covers the whole
 * transfer, and LimitWaits turns the time left into WinINet timeouts before the network steps.
 */
#include "UpdateDownload.h"

#include "AppProfileKeys.h"
#include "UpdateList.h"
#include "res/BravikResource.h"

#include <KorAppHelpers.h>
#include <KorHandle.h>
#include <KorInternetAddress.h>

#include <afxwin.h>
#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

// The flag and the state are atomic, the text is guarded by the mutex. The state becomes Done only
// after the text is stored, so whoever sees Done finds the whole text.
struct UpdateListDownload::Shared
{
    std::atomic<bool> bStopped{false};
    std::atomic<State> state{State::Running};
    std::mutex mutex;
    std::string text;
};

namespace {

using InternetHandle = KorInternetHandle;

// The list must come from the server and not from a cache, and the worker thread must not bring up
// dialogs.
const DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                            INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES;

// Every wait of the handle's next network step ends by the deadline; false
// once it has passed. WinINet takes the waits of a request from its
// connection and request handles, not from the session.
bool LimitWaits(HINTERNET handle, ULONGLONG deadline)
{
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline)
        return false;
    // With a time limit of 15000 ms of which 4000 have passed, each timeout becomes 11000. The
    // minimum keeps the 64-bit difference within a DWORD.
    DWORD left = static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, MAXDWORD));
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT,
                         INTERNET_OPTION_DATA_SEND_TIMEOUT, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT})
        InternetSetOptionA(handle, option, &left, sizeof(left));
    return true;
}

bool IsSuccessStatus(HINTERNET hRequest)
{
    DWORD status = 0;
    DWORD size = sizeof(status);
    // WinINet follows redirects by itself, so this is normally the final answer's status: 200 or
    // 204 passes, 404 fails.
    return HttpQueryInfoA(hRequest, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) &&
           status >= 200 && status < 300;
}

// The sent GET request of an http or https address with a good status; null otherwise.
InternetHandle SendRequest(HINTERNET hSession, const std::string& url, ULONGLONG deadline, InternetHandle& connection)
{
    KorInternetAddress address;
    if (!KorSplitInternetAddress(url.c_str(), address) ||
        (address.scheme != INTERNET_SCHEME_HTTP && address.scheme != INTERNET_SCHEME_HTTPS))
        return {};
    // The connection is handed to the caller because closing it would also close the request made
    // from it.
    connection.Reset(
        InternetConnectA(hSession, address.host.c_str(), address.port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection || !LimitWaits(connection.Get(), deadline))
        return {};
    // The port alone does not encrypt the transfer; an https address needs this flag.
    const DWORD secure = address.scheme == INTERNET_SCHEME_HTTPS ? INTERNET_FLAG_SECURE : 0;
    InternetHandle request(HttpOpenRequestA(connection.Get(), "GET", address.object.c_str(), nullptr, nullptr, nullptr,
                                            kRequestFlags | secure, 0));
    if (!request || !LimitWaits(request.Get(), deadline) || !HttpSendRequestA(request.Get(), nullptr, 0, nullptr, 0) ||
        !IsSuccessStatus(request.Get()))
        return {};
    return request;
}

}  // namespace

bool UpdateListDownload::Download(Shared& shared, const std::string& url, ULONGLONG deadline)
{
    InternetHandle session(InternetOpenA(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session || !LimitWaits(session.Get(), deadline))
        return false;
    // Declared before the request, so that it is destroyed after it.
    InternetHandle connection;
    InternetHandle request = SendRequest(session.Get(), url, deadline, connection);
    if (!request)
        return false;

    std::string text;
    char block[512];
    // A list longer than the limit is cut there and still counts as done.
    while (text.size() < kUpdateListLimit) {
        // The stop flag is looked at between reads; a wait already under way ends by its timeout.
        if (shared.bStopped || !LimitWaits(request.Get(), deadline))
            return false;
        // A read waits until its buffer is full: only what has arrived is read,
        // so that a server sending a byte at a time meets the deadline too.
        DWORD available = 0;
        if (!InternetQueryDataAvailable(request.Get(), &available, 0, 0))
            return false;
        // Nothing more available means the end of the data, which is a success even for an empty
        // list.
        if (available == 0)
            break;
        DWORD read = 0;
        // With 100 bytes left to the limit and 3000 available, the smallest of 512, 100 and 3000
        // is read: 100.
        const DWORD wanted = static_cast<DWORD>(
            std::min({sizeof(block), kUpdateListLimit - text.size(), size_t{available}}));
        if (!InternetReadFile(request.Get(), block, wanted, &read))
            return false;
        if (read == 0)
            break;
        text.append(block, read);
    }
    // Stored only when complete, so after a failure Text stays empty.
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.text = std::move(text);
    return true;
}

UpdateListDownload::UpdateListDownload(const CString& url, DWORD timeoutMs) : m_shared(std::make_shared<Shared>())
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    // The thread gets copies of the pointer, the address and the deadline and uses nothing of this
    // object or the caller's string.
    std::thread([shared = m_shared, address = std::string(url), deadline] {
        const bool bDone = Download(*shared, address, deadline);
        shared->state = bDone ? State::Done : State::Failed;
    }).detach();
}

UpdateListDownload::~UpdateListDownload()
{
    // Only asks the thread to stop and does not wait for it, so destruction does not block on the
    // network.
    m_shared->bStopped = true;
}

UpdateListDownload::State UpdateListDownload::GetState() const
{
    return m_shared->state;
}

std::string UpdateListDownload::Text() const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->text;
}

CString UpdateListUrl()
{
    // A stored address replaces the default one. The parts of the default are joined without a
    // separator, so the link must end with a slash.
    return AfxGetApp()->GetProfileString(kKorSettingsSection, kAppUpdateListUrlKey,
                                         LoadModuleString(IDS_MAKER_LINK) + "software/velmora.ini");
}

CString UpdateListHost(const CString& url)
{
    char host[INTERNET_MAX_HOST_NAME_LENGTH + 1] = {};
    URL_COMPONENTSA parts = {};
    parts.dwStructSize = sizeof(parts);
    // Only the host gets a buffer; the other parts keep null pointers and zero lengths, so they
    // are not returned. An address that cannot be split gives an empty string.
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof(host);
    if (!InternetCrackUrlA(url, 0, 0, &parts))
        return CString();
    return CString(host);
}
