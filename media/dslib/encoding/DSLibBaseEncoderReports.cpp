// The reports of an encoding job: the routes, the progress poster's round
// and the completion report.
#include "DSLibBaseEncoder.h"

#include "DSLibBaseWriter.h"
#include "DSLibGraphHelpers.h"

// Assigning the whole struct under the route lock keeps a reader from pairing one route's callback
// with another's user value. The null fields in the new value are what switch off the other way of
// delivery.
template <class Route>
HRESULT CDSLibBaseEncoder::SetRoute(Route& route, const Route& value)
{
    std::lock_guard<std::mutex> lock(m_routeLock);
    route = value;
    return S_OK;
}

HRESULT CDSLibBaseEncoder::SetCompletionCallback(DSLibEncoderCallback callback, LONG_PTR user)
{
    return callback ? SetRoute(m_completion, {callback, user, nullptr, 0}) : E_POINTER;
}

HRESULT CDSLibBaseEncoder::SetCompletionWindow(HWND window, UINT message)
{
    return window ? SetRoute(m_completion, {nullptr, 0, window, message}) : E_POINTER;
}

HRESULT CDSLibBaseEncoder::SetProgressCallback(DSLibEncoderCallback callback, LONG_PTR user, DWORD interval)
{
    // The braces follow the field order of ProgressRoute, where the interval sits between the user
    // value and the window.
    return callback ? SetRoute(m_progressRoute, {callback, user, interval, nullptr, 0}) : E_POINTER;
}

HRESULT CDSLibBaseEncoder::SetProgressWindow(HWND window, UINT message, DWORD interval)
{
    return window ? SetRoute(m_progressRoute, {nullptr, 0, interval, window, message}) : E_POINTER;
}

HRESULT CDSLibBaseEncoder::StartProgress()
{
    {
        // The lock is released before the poster starts, since its rounds take the same lock to
        // copy the route.
        std::lock_guard<std::mutex> lock(m_routeLock);
        if (!m_progressRoute.callback && !m_progressRoute.window)
            return E_FAIL;
    }
    return m_progress.Start();
}

HRESULT CDSLibBaseEncoder::StopProgress()
{
    m_progress.Stop();
    return S_OK;
}

HRESULT CDSLibBaseEncoder::UpdateProgress()
{
    DSLibEncodeStatus& status = *m_status;
    GUID timeFormat = GUID_NULL;
    if (IMediaSeeking* seeking = m_graph.GetMediaSeeking())
        if (FAILED(seeking->GetTimeFormat(&timeFormat)))
            timeFormat = GUID_NULL;
    CDSLibBaseWriter* writer = m_writer.get();
    if (writer) {
        // The writer is asked outside the status lock, then both positions are stored together, so
        // a reader that takes the lock gets a matching pair. A failure stores 0 for both.
        LONGLONG first = 0, second = 0;
        if (FAILED(writer->GetPositions(&first, &second)))
            first = second = 0;
        CAutoLock lock(status.lock);
        status.firstPosition = first;
        status.secondPosition = second;
    }
    {
        CAutoLock lock(status.lock);
        status.timeFormat = timeFormat;
    }
    if (writer) {
        const LONGLONG counterA = writer->GetCounterA();
        const LONGLONG counterB = writer->GetCounterB();
        {
            CAutoLock lock(status.lock);
            status.firstCounter = counterA;
            status.secondCounter = counterB;
        }
        LPWSTR file = nullptr;
        // A name of fewer than two characters, or one that cannot be converted, leaves the
        // previous status text in place. The string is freed in either case, and CoTaskMemFree
        // accepts the null left by a writer that supplies none.
        if (SUCCEEDED(writer->GetOutputFile(&file, nullptr)) && file && file[0] && file[1]) {
            char text[MAX_PATH];
            if (SUCCEEDED(DSLibWideToAnsi(text, MAX_PATH, file)))
                SetStatusText(status, text);
        }
        CoTaskMemFree(file);
    }
    const LONGLONG elapsed = _time64(nullptr) - m_startTime;
    CAutoLock lock(status.lock);
    status.elapsedSeconds = elapsed;
    return S_OK;
}

DWORD CDSLibBaseEncoder::PostProgress()
{
    UpdateProgress();
    // The route is copied so that the callback runs without the route lock and may itself set a
    // new route.
    ProgressRoute route;
    {
        std::lock_guard<std::mutex> lock(m_routeLock);
        route = m_progressRoute;
    }
    if (route.callback)
        route.callback(m_status, route.user);
    // The message carries the address of the live record, not a snapshot: a window that handles it
    // late sees newer values, and the record must still exist then.
    if (route.window)
        PostMessageA(route.window, route.message, 0, reinterpret_cast<LPARAM>(m_status));
    return route.interval;
}

// Runs on the worker at the end of a run. The result record is complete before the state changes,
// so whoever sees the ended state finds the code and the elapsed seconds in place.
void CDSLibBaseEncoder::ReportCompletion(LONG code)
{
    const LONGLONG elapsed = _time64(nullptr) - m_startTime;
    {
        CAutoLock lock(m_result->lock);
        m_result->elapsedSeconds = elapsed;
    }
    {
        CAutoLock lock(m_result->lock);
        m_result->completionCode = code;
    }
    CompletionRoute route;
    {
        std::lock_guard<std::mutex> lock(m_routeLock);
        route = m_completion;
    }
    // Ended before the owner hears of it, so that it may start the job again.
    m_state = DSLIB_JOB_ENDED;
    if (route.callback)
        route.callback(m_result, route.user);
    if (route.window)
        PostMessageA(route.window, route.message, 0, reinterpret_cast<LPARAM>(m_result));
}
