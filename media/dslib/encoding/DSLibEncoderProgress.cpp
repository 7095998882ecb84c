/*
 * Runs a thread that asks the job to post its progress, then waits for the interval the job
 * returned. Start and Stop exclude each other through one lock, while a second lock guards the
 * stop flag shared with the thread. A stopped poster can be started again, because Stop joins the
 * thread.
 */
#include "DSLibEncoderProgress.h"

#include "DSLibBaseEncoder.h"
#include "KorComInitGuard.h"

#include <chrono>
#include <system_error>

CDSLibMpeg12EncoderProgress::CDSLibMpeg12EncoderProgress(CDSLibBaseEncoder* job) : m_job(job)
{
}

CDSLibMpeg12EncoderProgress::~CDSLibMpeg12EncoderProgress()
{
    Stop();
}

HRESULT CDSLibMpeg12EncoderProgress::Start()
{
    std::lock_guard<std::mutex> control(m_controlLock);
    if (m_thread.joinable())
        return S_OK;
    {
        std::lock_guard<std::mutex> wait(m_waitLock);
        // Cleared before the thread exists, so the flag left by an earlier Stop cannot end the new
        // run after one report.
        m_stop = false;
    }
    try {
        m_thread = std::thread(&CDSLibMpeg12EncoderProgress::Body, this);
    } catch (const std::system_error&) {
        return E_FAIL;
    }
    return S_OK;
}

void CDSLibMpeg12EncoderProgress::Stop()
{
    std::lock_guard<std::mutex> control(m_controlLock);
    {
        std::lock_guard<std::mutex> wait(m_waitLock);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CDSLibMpeg12EncoderProgress::Body()
{
    KorComInitGuard com(COINIT_MULTITHREADED);
    std::unique_lock<std::mutex> wait(m_waitLock);
    // A job stopped before the poster ran still gets its one report.
    do {
        // The job reports without the lock held, so Stop can set the flag during a long report.
        wait.unlock();
        const DWORD interval = m_job->PostProgress();
        // Interval 0: reports follow each other with only a yield between them.
        if (interval == 0)
            Sleep(0);
        wait.lock();
        if (interval != 0)
            m_wake.wait_for(wait, std::chrono::milliseconds(interval), [this] { return m_stop; });
    } while (!m_stop);
}
