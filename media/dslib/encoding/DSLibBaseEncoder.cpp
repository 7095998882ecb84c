/*
 * Runs a filter graph on a worker thread and lets the owner start, stop, steer and query it. Start
 * gives the writer its output path, marks the job running and starts the worker. Run then waits
 * for completion or a stop request, stops the graph and the poster, tells the writer and reports
 * completion. The job lock serialises the owner's calls, while the state and the stop request are
 * atomics that the worker changes without it.
 */
#include "DSLibBaseEncoder.h"

#include "DSLibBaseFileSource.h"
#include "DSLibBaseWriter.h"
#include "DSLibEncoderPreview.h"

#include <strsafe.h>

namespace {

// A graph that runs answers the wait for its completion with E_ABORT until
// then; the loop looks at the stop request at this interval.
constexpr LONG kCompletionWaitMs = 200;

// The encoding band, without the end of a run.
bool IsEncoding(LONG state)
{
    return state >= 10 && state <= 13 && state != DSLIB_JOB_ENDED;
}

bool IsSteered(LONG state)
{
    return state >= 20 && state <= 23;
}

}  // namespace

CDSLibBaseEncoder::CDSLibBaseEncoder(DSLibEncodeStatus* status, DSLibEncodeResult* result)
    : CDSLibBaseObject(nullptr), m_result(result ? result : &m_ownResult), m_status(status ? status : &m_ownStatus)
{
}

CDSLibBaseEncoder::~CDSLibBaseEncoder()
{
    EndRun();
}

void CDSLibBaseEncoder::EndRun()
{
    // With the request set, Run leaves its loop after the current wait at the latest. No lock is
    // held during the join, because the completion report may call getters that take the job lock.
    m_stopRequested = true;
    m_graph.MediaControl()->Stop();
    JoinThread();
    StopProgress();
}

HRESULT STDMETHODCALLTYPE CDSLibBaseEncoder::NonDelegatingQueryInterface(REFIID, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    return E_FAIL;
}

HRESULT CDSLibBaseEncoder::Run()
{
    IMediaControl* control = m_graph.MediaControl();
    control->Stop();
    const HRESULT hr = control->Run();
    // A graph that cannot start puts the job back to idle, with no completion report and no
    // OnRunEnd for the writer.
    if (FAILED(hr)) {
        m_state = DSLIB_JOB_IDLE;
        StopProgress();
        return hr;
    }
    m_state = DSLIB_JOB_RUNNING;

    // Start cleared the stop request, so that a Stop between Start and here
    // still ends this run.
    LONG code = 0;
    while (!m_stopRequested) {
        LONG event = 0;
        // Any answer but E_ABORT ends the loop, so a failed wait on a graph that Stop has already
        // stopped ends it too. If the stop request is seen first, code stays 0.
        if (m_graph.MediaEvent()->WaitForCompletion(kCompletionWaitMs, &event) != E_ABORT) {
            code = event;
            m_stopRequested = true;
        }
    }
    // A graph that has completed keeps running until it is told to stop, so it is stopped here
    // before the writer learns of the end.
    OAFilterState graphState = State_Running;
    control->GetState(0, &graphState);
    if (graphState != State_Stopped)
        control->Stop();

    // The poster stops first, so that no progress report follows the completion report.
    StopProgress();
    if (m_writer)
        m_writer->OnRunEnd();
    ReportCompletion(code);
    return code;
}

HRESULT CDSLibBaseEncoder::OnThreadEnd(HRESULT)
{
    m_graph.MediaControl()->Stop();
    return 0;
}

HRESULT CDSLibBaseEncoder::CreateSource(LONG)
{
    CAutoLock lock(m_jobLock);
    return E_NOTIMPL;
}

HRESULT CDSLibBaseEncoder::CreateWriter(LONG)
{
    CAutoLock lock(m_jobLock);
    return E_NOTIMPL;
}

DSLibLog* CDSLibBaseEncoder::GetLog()
{
    return &m_graph.Log();
}

HRESULT CDSLibBaseEncoder::ReadUnderLock(LONG* out, const LONG& value)
{
    if (!out)
        return E_POINTER;
    CAutoLock lock(m_jobLock);
    *out = value;
    return S_OK;
}

HRESULT CDSLibBaseEncoder::GetSourceKind(LONG* kind)
{
    return ReadUnderLock(kind, m_sourceKind);
}

HRESULT CDSLibBaseEncoder::GetFormatKind(LONG* kind)
{
    return ReadUnderLock(kind, m_formatKind);
}

LONG CDSLibBaseEncoder::GetModeFlag()
{
    CAutoLock lock(m_jobLock);
    return m_modeFlag;
}

void CDSLibBaseEncoder::SetModeFlag(LONG flag)
{
    CAutoLock lock(m_jobLock);
    m_modeFlag = flag;
}

HRESULT CDSLibBaseEncoder::Start()
{
    CAutoLock lock(m_jobLock);
    if (!m_writer || !m_source)
        return E_POINTER;
    // The worker sets the ended state before it reports, so an ended job can still have a thread.
    // Another thread may join it, but the worker cannot wait for itself and is refused.
    if (IsThreadRunning()) {
        if (m_state != DSLIB_JOB_ENDED || IsWorkerThread())
            return VFW_E_WRONG_STATE;
        // The run has ended and its worker is on its way out.
        JoinThread();
    }
    if (!m_source->IsLiveSource()) {
        // Without a reference clock the graph runs as fast as its filters allow.
        m_graph.MediaControl()->Stop();
        ComPtr<IMediaFilter> filter;
        if (SUCCEEDED(m_graph.GraphBuilder()->QueryInterface(IID_IMediaFilter, filter.PutVoid())))
            filter->SetSyncSource(nullptr);
    }
    // The success code is kept for the return value: the base writer answers S_FALSE, which still
    // counts as success.
    const HRESULT written = m_writer->SetOutputFile(m_outputPath, m_outputFlag);
    if (FAILED(written))
        return written;
    m_startTime = _time64(nullptr);
    m_graph.RefreshMediaSeeking();

    // Running from here, so that a Stop that comes before the worker runs
    // the graph ends this run.
    m_stopRequested = false;
    m_state = DSLIB_JOB_RUNNING;
    // Only 1 means the thread runs. A negative value is passed on as the error, and anything else,
    // such as 0, becomes E_FAIL.
    const LONG started = StartThread();
    if (started == 1)
        return written;
    m_state = DSLIB_JOB_IDLE;
    return started < 0 ? started : E_FAIL;
}

HRESULT CDSLibBaseEncoder::Stop()
{
    HRESULT hr;
    {
        CAutoLock lock(m_jobLock);
        if (m_modeFlag != kEncodingJob)
            return VFW_E_WRONG_STATE;
        const LONG state = m_state;
        if (state == DSLIB_JOB_IDLE || state == DSLIB_JOB_ENDED || !IsThreadRunning())
            return S_FALSE;
        hr = m_graph.MediaControl()->Stop();
        m_stopRequested = true;
        // Returns without joining when the graph refuses to stop; the request is already set, so
        // the worker still leaves its loop.
        if (FAILED(hr))
            return hr;
    }
    // Outside the lock: the completion report may ask the job about itself.
    JoinThread();
    m_graph.RefreshMediaSeeking();
    return hr;
}

// Reads the state once, so both tests see the same value, and makes the graph call under the job
// lock.
template <class Call>
HRESULT CDSLibBaseEncoder::SteerGraph(Call call)
{
    CAutoLock lock(m_jobLock);
    const LONG state = m_state;
    if (IsEncoding(state))
        return S_FALSE;
    if (IsSteered(state))
        return call();
    return VFW_E_WRONG_STATE;
}

HRESULT CDSLibBaseEncoder::Seek(LONGLONG position)
{
    return SteerGraph([&] {
        IMediaSeeking* seeking = m_graph.GetMediaSeeking();
        return seeking
                   ? seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning)
                   : E_NOINTERFACE;
    });
}

HRESULT CDSLibBaseEncoder::RunGraph()
{
    return SteerGraph([&] { return m_graph.MediaControl()->Run(); });
}

HRESULT CDSLibBaseEncoder::StopGraph()
{
    return SteerGraph([&] { return m_graph.MediaControl()->Stop(); });
}

HRESULT CDSLibBaseEncoder::PauseGraph()
{
    return SteerGraph([&] { return m_graph.MediaControl()->Pause(); });
}

HRESULT CDSLibBaseEncoder::GetPosition(LONGLONG* current, LONGLONG* duration)
{
    CAutoLock lock(m_jobLock);
    if (m_modeFlag != kEncodingJob)
        return VFW_E_WRONG_STATE;
    // Cleared first, so that the return without a seeking interface leaves zeros.
    if (current)
        *current = 0;
    if (duration)
        *duration = 0;
    IMediaSeeking* seeking = m_graph.GetMediaSeeking();
    if (!seeking)
        return E_NOINTERFACE;
    HRESULT hr = S_OK;
    if (current)
        hr = seeking->GetCurrentPosition(current);
    if (duration && SUCCEEDED(hr))
        hr = seeking->GetDuration(duration);
    // One failure clears both values: if the position reads 50 and the duration then fails, the
    // caller gets 0 and 0.
    if (FAILED(hr)) {
        if (current)
            *current = 0;
        if (duration)
            *duration = 0;
    }
    return hr;
}

HRESULT CDSLibBaseEncoder::GetState(LONG* state)
{
    // The atomic is copied first because ReadUnderLock takes a plain LONG by reference.
    const LONG now = m_state;
    return ReadUnderLock(state, now);
}

HRESULT CDSLibBaseEncoder::SetSourceFile(LPCWSTR path, int)
{
    return path ? E_NOTIMPL : E_POINTER;
}

HRESULT CDSLibBaseEncoder::SetOutputFile(LPCWSTR path, int flag)
{
    if (!path)
        return E_POINTER;
    CAutoLock lock(m_jobLock);
    StringCchCopyW(m_outputPath, MAX_PATH, path);
    m_outputFlag = flag;
    // The writer's answer is dropped here; Start hands over the same path again and checks the
    // result.
    if (m_writer)
        m_writer->SetOutputFile(m_outputPath, m_outputFlag);
    return S_OK;
}

HRESULT CDSLibBaseEncoder::GetSourceKindEntry(int index, DSLibEncoderEntry* entry)
{
    CAutoLock lock(m_jobLock);
    return DSLibGetEncoderEntry(m_sourceKinds, index, entry);
}

HRESULT CDSLibBaseEncoder::GetFormatKindEntry(int index, DSLibEncoderEntry* entry)
{
    CAutoLock lock(m_jobLock);
    return DSLibGetEncoderEntry(m_formatKinds, index, entry);
}
