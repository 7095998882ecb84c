#include "UpdateDownload.h"

#include "UpdateList.h"
#include "res/BravikResource.h"

#include <KorAppHelpers.h>

#include <afxwin.h>
#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

struct UpdateListDownload::Shared
{
    std::mutex mutex;
    HINTERNET hSession = nullptr;
    HINTERNET hUrl = nullptr;
    bool bStopped = false;
    std::atomic<State> state{State::Running};
    std::string text;

    // Keeps a handle for closing; false when the download was stopped meanwhile.
    bool Keep(HINTERNET& slot, HINTERNET handle)
    {
        std::lock_guard<std::mutex> lock(mutex);
        slot = handle;
        return !bStopped;
    }
    // The request's handle, or null once stopped.
    HINTERNET Request()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return bStopped ? nullptr : hUrl;
    }
    // Closes both handles once; a call blocked on them returns.
    void CloseHandles()
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (HINTERNET* handle : {&hUrl, &hSession}) {
            if (*handle != nullptr)
                InternetCloseHandle(*handle);
            *handle = nullptr;
        }
    }
};

namespace {

// Workers still blocked when their download was stopped; joined at exit.
class StoppedWorkers
{
public:
    ~StoppedWorkers()
    {
        for (std::thread& worker : m_workers)
            worker.join();
    }
    void Add(std::thread worker)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_workers.push_back(std::move(worker));
    }

private:
    std::mutex m_mutex;
    std::vector<std::thread> m_workers;
};

StoppedWorkers& GetStoppedWorkers()
{
    static StoppedWorkers workers;
    return workers;
}

bool IsSuccessStatus(HINTERNET hUrl)
{
    DWORD status = 0;
    DWORD size = sizeof(status);
    return HttpQueryInfoA(hUrl, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) &&
           status >= 200 && status < 300;
}

}  // namespace

bool UpdateListDownload::Download(Shared& shared, const std::string& url, DWORD timeoutMs)
{
    HINTERNET hSession = InternetOpenA(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (hSession == nullptr || !shared.Keep(shared.hSession, hSession))
        return false;
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        InternetSetOptionA(hSession, option, &timeoutMs, sizeof(timeoutMs));

    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                        INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES;
    HINTERNET hUrl = InternetOpenUrlA(hSession, url.c_str(), nullptr, 0, flags, 1);
    if (hUrl == nullptr || !shared.Keep(shared.hUrl, hUrl) || !IsSuccessStatus(hUrl))
        return false;

    std::string text;
    char block[512];
    while (text.size() < kUpdateListLimit) {
        HINTERNET hRead = shared.Request();
        DWORD read = 0;
        const DWORD wanted = static_cast<DWORD>(std::min(sizeof(block), kUpdateListLimit - text.size()));
        if (hRead == nullptr || !InternetReadFile(hRead, block, wanted, &read))
            return false;
        if (read == 0)
            break;
        text.append(block, read);
    }
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.text = std::move(text);
    return true;
}

UpdateListDownload::UpdateListDownload(const CString& url, DWORD timeoutMs) : m_shared(std::make_shared<Shared>())
{
    m_worker = std::thread([shared = m_shared, address = std::string(url), timeoutMs] {
        const bool bDone = Download(*shared, address, timeoutMs);
        shared->CloseHandles();
        shared->state = bDone ? State::Done : State::Failed;
    });
}

UpdateListDownload::~UpdateListDownload()
{
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->bStopped = true;
    }
    m_shared->CloseHandles();
    if (m_shared->state != State::Running)
        m_worker.join();
    else
        GetStoppedWorkers().Add(std::move(m_worker));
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
    return AfxGetApp()->GetProfileString("Settings", "UpdateListURL",
                                         LoadModuleString(IDS_MAKER_LINK) + "software/velmora.ini");
}

CString UpdateListHost(const CString& url)
{
    char host[INTERNET_MAX_HOST_NAME_LENGTH + 1] = {};
    URL_COMPONENTSA parts = {};
    parts.dwStructSize = sizeof(parts);
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof(host);
    if (!InternetCrackUrlA(url, 0, 0, &parts))
        return CString();
    return CString(host);
}
