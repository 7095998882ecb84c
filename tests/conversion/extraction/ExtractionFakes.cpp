/*
 * Lets a test play both the page and the converter around an extraction run. Codes posted from any
 * thread wait in a locked queue until the test delivers them on its own thread, so the test
 * decides when the run reacts. The converter keeps the last callback of each kind with its user
 * value, for the test to call.
 */
#include "ExtractionFakes.h"

int FakeExtractionView::ShowMessage(LPCSTR text, UINT type)
{
    // The busy flag is copied before the answer is asked for, so it shows the state the box opened
    // in.
    messages.push_back({text, type, busy});
    return answer(text, type);
}

bool FakeExtractionView::PostRunEvent(WPARAM code)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_posted.push_back(code);
    return true;
}

void FakeExtractionView::Deliver(CDvdExtractionRun& run)
{
    // A code posted while another is handled is delivered in the same call.
    while (DeliverOne(run)) {
    }
}

bool FakeExtractionView::DeliverOne(CDvdExtractionRun& run)
{
    WPARAM code;
    {
        // The lock ends before the run is called, because handling a code may post another and
        // std::mutex cannot be locked twice by one thread.
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_posted.empty())
            return false;
        code = m_posted.front();
        m_posted.pop_front();
    }
    run.OnRunEvent(code);
    return true;
}

bool FakeExtractionView::HasPosted(WPARAM code)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (WPARAM posted : m_posted)
        if (posted == code)
            return true;
    return false;
}

bool FakeExtractionView::DeliverUntil(CDvdExtractionRun& run, const std::function<bool()>& check, DWORD limitMs)
{
    const ULONGLONG until = GetTickCount64() + limitMs;
    for (;;) {
        Deliver(run);
        // Checked before the limit, so a condition met by the last delivery still counts.
        if (check())
            return true;
        if (GetTickCount64() > until)
            return false;
        Sleep(10);
    }
}

HRESULT RecordingConverter::AddJob(DSLibDvdAudioJob job)
{
    jobs.push_back(std::move(job));
    return S_OK;
}

HRESULT RecordingConverter::ClearJobs()
{
    calls.push_back("ClearJobs");
    jobs.clear();
    return S_OK;
}

HRESULT RecordingConverter::GetJobCount(LONG* count)
{
    *count = static_cast<LONG>(jobs.size());
    return S_OK;
}

HRESULT RecordingConverter::Start()
{
    calls.push_back("Start");
    return S_OK;
}

HRESULT RecordingConverter::Stop()
{
    calls.push_back("Stop");
    // S_FALSE passes SUCCEEDED but differs from S_OK.
    return S_FALSE;
}

HRESULT RecordingConverter::SetStartCallback(DSLibDvdAudioResultCallback callback, LONG_PTR user)
{
    start = callback;
    startUser = user;
    return S_OK;
}

HRESULT RecordingConverter::SetEndCallback(DSLibDvdAudioResultCallback callback, LONG_PTR user)
{
    end = callback;
    endUser = user;
    return S_OK;
}

HRESULT RecordingConverter::SetProgressCallback(DSLibDvdAudioProgressCallback callback, LONG_PTR user)
{
    progress = callback;
    progressUser = user;
    return S_OK;
}

HRESULT RecordingConverter::SetErrorCallback(DSLibDvdAudioErrorCallback callback, LONG_PTR user)
{
    error = callback;
    errorUser = user;
    return S_OK;
}
