/*
 * Converts a list of audio jobs in turn on a worker thread, joining the items of each job into one
 * output file. Start checks the list and starts the worker, whose start callback may refuse the
 * run. Run then takes each job through ConvertJob, which builds the output side and finishes or
 * discards the file, and ConvertItem, which runs the graph for one item. m_lockA guards the list,
 * and m_lockB serialises Start and Stop. Cancelling is cooperative: the worker looks at m_cancel
 * between steps and after each wait for an event.
 */
#include "DSLibDvdAudioEncoder.h"

#include "IAudioWriterControl.h"

CDSLibDvdAudioEncoder::CDSLibDvdAudioEncoder() = default;

CDSLibDvdAudioEncoder::~CDSLibDvdAudioEncoder()
{
    // The worker uses the members, so it must be gone before they are destroyed; the join may last
    // until its current event wait ends.
    m_cancel = true;
    JoinThread();
}

namespace {

bool IsBusy(LONG state)
{
    return state == DSLIB_JOB_BUSY || state == DSLIB_JOB_RUNNING;
}

}  // namespace

HRESULT CDSLibDvdAudioEncoder::AddJob(DSLibDvdAudioJob job)
{
    CAutoLock lock(m_lockA);
    // The list must not change during a run, because Run takes the job count once and then fetches
    // jobs by index.
    if (IsBusy(m_state))
        return E_ACCESSDENIED;
    m_jobs.push_back(std::move(job));
    return S_OK;
}

HRESULT CDSLibDvdAudioEncoder::ClearJobs()
{
    CAutoLock lock(m_lockA);
    if (IsBusy(m_state))
        return E_ACCESSDENIED;
    m_jobs.clear();
    return S_OK;
}

HRESULT CDSLibDvdAudioEncoder::GetJobCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    CAutoLock lock(m_lockA);
    *count = static_cast<LONG>(m_jobs.size());
    return S_OK;
}

HRESULT CDSLibDvdAudioEncoder::GetJob(LONG index, DSLibDvdAudioJob* job)
{
    if (!job)
        return E_POINTER;
    CAutoLock lock(m_lockA);
    if (index < 0 || index >= static_cast<LONG>(m_jobs.size()))
        return E_INVALIDARG;
    *job = m_jobs[index];
    return S_OK;
}

HRESULT CDSLibDvdAudioEncoder::Start()
{
    CAutoLock lock(m_lockB);
    if (IsBusy(m_state))
        return E_ACCESSDENIED;
    if (IsThreadRunning()) {
        // A start from a callback on the worker is refused, since a thread cannot join itself.
        if (IsWorkerThread())
            return E_ACCESSDENIED;
        // The run has ended and its worker is on its way out.
        JoinThread();
    }
    {
        CAutoLock jobs(m_lockA);
        if (m_jobs.empty())
            return E_INVALIDARG;
        m_overallLength = 0;
        // One negative length makes the overall length 0: 100 and 200 give 300, but 100, -1 and
        // 200 give 0.
        for (const DSLibDvdAudioJob& job : m_jobs) {
            if (job.totalLength < 0) {
                m_overallLength = 0;
                break;
            }
            m_overallLength += job.totalLength;
        }
        m_progress = {};
        m_progress.jobCount = static_cast<LONG>(m_jobs.size());
        // Busy from here, so that the list stays as it is until the worker reads it.
        m_state = DSLIB_JOB_RUNNING;
    }
    // Reset before the thread exists, so the worker never sees the last run's values; m_lockB
    // keeps a Stop from coming in between.
    m_cancel = false;
    m_firstFailure = S_OK;
    if (StartThread() == 1)
        return S_OK;
    m_state = DSLIB_JOB_IDLE;
    return E_FAIL;
}

HRESULT CDSLibDvdAudioEncoder::Stop()
{
    CAutoLock lock(m_lockB);
    const LONG state = m_state;
    if (state == DSLIB_JOB_IDLE || state == DSLIB_JOB_ENDED || !IsThreadRunning())
        return S_FALSE;
    m_cancel = true;
    // A callback that stops the run cannot wait for its own thread.
    if (IsWorkerThread())
        return S_OK;
    JoinThread();
    m_state = DSLIB_JOB_ENDED;
    return S_OK;
}

HRESULT CDSLibDvdAudioEncoder::GetState(LONG* state)
{
    if (state)
        *state = m_state;
    return S_OK;
}

HRESULT CDSLibDvdAudioEncoder::SetStartCallback(DSLibDvdAudioResultCallback callback, LONG_PTR user)
{
    m_startCallback.Set(callback, user);
    return S_OK;
}

HRESULT CDSLibDvdAudioEncoder::SetEndCallback(DSLibDvdAudioResultCallback callback, LONG_PTR user)
{
    m_endCallback.Set(callback, user);
    return S_OK;
}

HRESULT CDSLibDvdAudioEncoder::SetProgressCallback(DSLibDvdAudioProgressCallback callback, LONG_PTR user)
{
    m_progressCallback.Set(callback, user);
    return S_OK;
}

HRESULT CDSLibDvdAudioEncoder::SetErrorCallback(DSLibDvdAudioErrorCallback callback, LONG_PTR user)
{
    m_errorCallback.Set(callback, user);
    return S_OK;
}

HRESULT CDSLibDvdAudioEncoder::SetProgressPeriod(LONG tenths)
{
    // Tenths of a second become milliseconds, so 5 gives 500. WaitForItem uses this as its event
    // timeout, so it also bounds how soon a cancel is noticed there.
    m_periodMs = tenths * 100;
    return S_OK;
}

HRESULT CDSLibDvdAudioEncoder::OnThreadStart()
{
    m_state = DSLIB_JOB_RUNNING;
    const auto start = m_startCallback.Get();
    const HRESULT hr = start.function ? start.function(0, start.user) : S_OK;
    // A refused start skips the run and its end, but the run is over.
    if (FAILED(hr))
        m_state = DSLIB_JOB_ENDED;
    return hr;
}

// The state changes and the graph is torn down before the callback, which may therefore already
// edit the job list. The callback's answer replaces the result of the run.
HRESULT CDSLibDvdAudioEncoder::OnThreadEnd(HRESULT result)
{
    m_state = DSLIB_JOB_ENDED;
    TearDown();
    const auto end = m_endCallback.Get();
    return end.function ? end.function(result, end.user) : result;
}

// Only the first failure is kept, and Run returns it after the remaining jobs have had their turn.
void CDSLibDvdAudioEncoder::NoteFailure(HRESULT error)
{
    if (FAILED(error) && SUCCEEDED(m_firstFailure))
        m_firstFailure = error;
}

HRESULT CDSLibDvdAudioEncoder::Run()
{
    IMediaControl* control = m_graph.MediaControl();
    // The graph is stopped first because its clock cannot be changed while it runs.
    HRESULT hr = control->Stop();
    if (SUCCEEDED(hr)) {
        // Without a reference clock the graph runs as fast as its filters allow.
        ComPtr<IMediaFilter> filter;
        hr = m_graph.GraphBuilder()->QueryInterface(IID_IMediaFilter, filter.PutVoid());
        if (SUCCEEDED(hr))
            hr = filter->SetSyncSource(nullptr);
    }
    if (SUCCEEDED(hr))
        hr = control->Stop();
    if (FAILED(hr))
        return hr;

    LONG jobCount = 0;
    GetJobCount(&jobCount);
    if (jobCount == 0)
        return E_FAIL;
    m_endRun = false;
    // A failed job alone does not end the list. m_cancel (a Stop or a refused report) and m_endRun
    // (an unknown source kind or a graph that will not stop) do, but only m_cancel turns the
    // result into S_FALSE.
    for (LONG jobIndex = 0; jobIndex < jobCount && !m_cancel && !m_endRun; ++jobIndex) {
        DSLibDvdAudioJob job;
        if (FAILED(GetJob(jobIndex, &job)))
            break;
        hr = TearDown();
        if (FAILED(hr))
            return hr;
        ConvertJob(jobIndex, job);
    }
    if (FAILED(m_firstFailure))
        return m_firstFailure;
    return m_cancel ? S_FALSE : S_OK;
}

void CDSLibDvdAudioEncoder::ConvertJob(LONG jobIndex, DSLibDvdAudioJob& job)
{
    // Reports a failure of the job's file; a refused report cancels the run.
    auto fail = [&](HRESULT error) {
        NoteFailure(error);
        // The index -1 marks a failure of the whole job rather than of one item.
        if (FAILED(ReportError(error, kDvdAudioOutputFailed, jobIndex, job, -1)))
            m_cancel = true;
    };
    const HRESULT hr = BuildOutputSide(job);
    if (FAILED(hr)) {
        fail(hr);
        return;
    }
    {
        CAutoLock lock(m_lockA);
        m_progress.bitrate = job.bitrate;
        m_progress.channels = job.channels;
        m_progress.sampleRate = job.sampleRate;
    }
    HRESULT result = S_OK;
    const LONG itemCount = static_cast<LONG>(job.items.size());
    for (LONG itemIndex = 0; itemIndex < itemCount && !m_cancel; ++itemIndex) {
        // The first item that fails ends the job, and the items after it are not tried.
        result = ConvertItem(jobIndex, job, itemIndex);
        if (FAILED(result))
            break;
    }

    ComPtr<IAudioWriterControl> control;
    m_writer.As(IID_IAudioWriterControl, control);
    // m_cancel is tested as well because a cancelled item returns S_OK. Without that test a
    // partial file would be finished as if it were complete.
    if (SUCCEEDED(result) && !m_cancel) {
        const HRESULT finished = control ? control->FinishFile() : E_NOINTERFACE;
        if (FAILED(finished))
            fail(finished);
        return;
    }
    // A failed or cancelled job leaves no file, not even the runs it completed.
    m_graph.MediaControl()->Stop();
    if (control)
        control->DiscardFile();
}

HRESULT CDSLibDvdAudioEncoder::ConvertItem(LONG jobIndex, const DSLibDvdAudioJob& job, LONG itemIndex)
{
    const DSLibDvdAudioItem& item = job.items[itemIndex];
    // Reports a failure; a refused report cancels the run.
    auto fail = [&](HRESULT error, LPCSTR message) {
        NoteFailure(error);
        if (FAILED(ReportError(error, message, jobIndex, job, itemIndex)))
            m_cancel = true;
        return error;
    };

    HRESULT hr;
    // The cd test comes after the DVD branch because a DVD item does not need one.
    if (item.refused)
        hr = E_FAIL;
    else if (item.sourceKind == DSLIB_SOURCE_DVD_VIDEO)
        hr = BuildDvdSourceSide(item);
    else if (!item.cd)
        hr = E_FAIL;
    else if (item.sourceKind == DSLIB_SOURCE_AUDIO_CD)
        hr = BuildCdSourceSide(item);
    else {
        // Unlike the failures above, which cost only this job, an unknown kind also ends the run.
        hr = E_INVALIDARG;
        m_endRun = true;
    }
    if (FAILED(hr))
        return fail(hr, kDvdAudioOpenFailed);

    hr = ConnectSegment();
    if (FAILED(hr))
        return fail(hr, kDvdAudioConnectFailed);

    IMediaControl* control = m_graph.MediaControl();
    // Clears what the previous item left in the queue; an old EC_COMPLETE would end this item at
    // once.
    DiscardEvents();
    SegmentNotice(job, itemIndex, false);
    hr = control->Run();
    if (FAILED(hr)) {
        control->Stop();
        return fail(hr, kDvdAudioStartFailed);
    }
    SegmentNotice(job, itemIndex, true);

    const HRESULT ended = WaitForItem(jobIndex, itemIndex);
    // On a cancel a further notice names the job's last item, index 4 of five, wherever the run
    // stood.
    if (m_cancel)
        SegmentNotice(job, static_cast<LONG>(job.items.size()) - 1, true);

    // The graph is stopped before the outcome of the wait is judged, so a failed item does not
    // leave it running.
    hr = control->Stop();
    if (FAILED(hr)) {
        // Unless the report was refused, a graph that does not stop ends the run.
        fail(hr, kDvdAudioStopFailed);
        m_endRun = !m_cancel;
        return hr;
    }
    if (FAILED(ended))
        return fail(ended, kDvdAudioSegmentFailed);
    return S_OK;
}

void CDSLibDvdAudioEncoder::DiscardEvents()
{
    IMediaEvent* events = m_graph.MediaEvent();
    LONG code = 0;
    LONG_PTR first = 0, second = 0;
    // The timeout of 0 empties the queue without waiting. Each event taken must be released, since
    // its parameters can own memory or references.
    while (events->GetEvent(&code, &first, &second, 0) == S_OK)
        events->FreeEventParams(code, first, second);
}

HRESULT CDSLibDvdAudioEncoder::WaitForItem(LONG jobIndex, LONG itemIndex)
{
    // The graph's event queue rather than its completion wait, which under
    // Wine still reports the completion of the previous run.
    IMediaEvent* events = m_graph.MediaEvent();
    while (!m_cancel) {
        LONG code = 0;
        LONG_PTR first = 0, second = 0;
        const HRESULT hr = events->GetEvent(&code, &first, &second, m_periodMs);
        if (hr == S_OK)
            events->FreeEventParams(code, first, second);
        const bool complete = hr == S_OK && code == EC_COMPLETE;
        // Progress is reported after every wait, whether it timed out (E_ABORT) or brought an
        // event, and once more with the complete flag at the end.
        ReportProgress(jobIndex, itemIndex, complete);
        if (complete)
            return S_OK;
        // The first parameter of an error abort is its HRESULT. When it holds no failure code, as
        // with a user abort, E_FAIL stands in so that the item still counts as failed.
        if (hr == S_OK && (code == EC_ERRORABORT || code == EC_USERABORT || code == EC_ERRORABORTEX))
            return FAILED(static_cast<HRESULT>(first)) ? static_cast<HRESULT>(first) : E_FAIL;
        if (hr != S_OK && hr != E_ABORT)
            return hr;
        SwitchToThread();
    }
    // Reached only by a cancel; S_FALSE is not a failure, so ConvertItem reports no error for it.
    return S_FALSE;
}
