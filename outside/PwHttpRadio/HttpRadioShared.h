// What the radio source's control interface and its stream's thread share:
// the settings (copied by the thread under their lock), the event callback
// (called under its lock, so that replacing it waits for a running call) and
// the state flags that the status reports.
#pragma once

#include "DShowCritSec.h"
#include "HttpRadioContentInfo.h"
#include "IHttpRadioSourceControl.h"
#include "StreamRecorder.h"

#include <atomic>
#include <string>

struct HttpRadioConfig
{
    CCritSec lock;
    std::string url;
    std::string clientName;
    std::string titlePattern = "%1 - %2";
    DWORD connectMs = 15000;
    DWORD stallMs = 15000;
    RecorderSettings recorder;
    // Raised by every change of the recorder's settings.
    long recorderVersion = 0;
    // The last recording switch that the stream's thread has not taken yet.
    bool switchPending = false;
    bool switchOn = false;
    bool switchTitleOnly = false;
};

class CHttpRadioEventSink
{
public:
    void Set(HttpRadioEventCallback callback, void* user)
    {
        CAutoLock lock(m_lock);
        m_callback = callback;
        m_user = user;
    }
    void Send(const ContentInfoFields& record)
    {
        CAutoLock lock(m_lock);
        if (m_callback)
            m_callback(reinterpret_cast<const ContentInfo*>(&record), m_user);
    }

private:
    CCritSec m_lock;
    HttpRadioEventCallback m_callback = nullptr;
    void* m_user = nullptr;
};

struct HttpRadioState
{
    std::atomic<bool> started{false};
    std::atomic<bool> connected{false};
    std::atomic<bool> recording{false};
    std::atomic<bool> titleRecording{false};
};
