// The progress poster of an encoding job: a thread that reports the job's
// progress at the job's interval until it is stopped.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <thread>

class CDSLibBaseEncoder;

class CDSLibMpeg12EncoderProgress
{
public:
    explicit CDSLibMpeg12EncoderProgress(CDSLibBaseEncoder* job);
    // Stops the thread.
    ~CDSLibMpeg12EncoderProgress();
    CDSLibMpeg12EncoderProgress(const CDSLibMpeg12EncoderProgress&) = delete;
    CDSLibMpeg12EncoderProgress& operator=(const CDSLibMpeg12EncoderProgress&) = delete;

    // Starts posting; S_OK also when it posts already, E_FAIL when the thread
    // cannot be created.
    HRESULT Start();
    // Wakes the thread from its wait and joins it. Never call it from a
    // progress report.
    void Stop();

private:
    void Body();

    CDSLibBaseEncoder* m_job;
    std::mutex m_controlLock;  // serialises Start and Stop
    std::mutex m_waitLock;
    std::condition_variable m_wake;
    bool m_stop = false;  // under m_waitLock
    std::thread m_thread;
};
