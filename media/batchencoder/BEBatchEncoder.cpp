/*
 * Queues encoding jobs, measures those that have no length yet, and controls the worker thread
 * that runs them. AddJob stores a private copy of a job with its source length and first pass set,
 * and Start hands the queue to the worker. OnThreadStart and OnThreadEnd then move the state on
 * and call the user's callbacks, and the queue is emptied when the run ends. One recursive lock
 * guards the jobs and the state, and a separate mutex guards the writer pointer, so an abort needs
 * only that mutex.
 */
#include "BEBatchEncoder.h"

#include "BECmFormatSettings.h"
#include "DSLibPlayerMediaDetector.h"

#include <new>

typedef std::lock_guard<std::recursive_mutex> Lock;

namespace {

// BUSY lasts from Start until the worker comes up, RUNNING from then until OnThreadEnd. The queue
// must not change in either state.
bool IsBusy(BEState state)
{
    return state == BE_STATE_BUSY || state == BE_STATE_RUNNING;
}

}  // namespace

CDSLibBatchEncoder::CDSLibBatchEncoder(std::unique_ptr<BEPartsFactory> partsFactory)
    : CDSLibBaseObject(nullptr), parts(std::move(partsFactory))
{
}

CDSLibBatchEncoder::~CDSLibBatchEncoder()
{
    // The order matters: the flag and the abort let the worker finish, the join waits for it, and
    // only then can the graph it uses be released.
    cancel = true;
    {
        std::lock_guard<std::mutex> hold(writerLock);
        if (writer)
            writer->Abort();
    }
    JoinThread();
    ReleaseGraph();
}

HRESULT CDSLibBatchEncoder::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    Lock hold(lock);
    if (!ppv)
        return E_POINTER;
    IUnknown* answer = nullptr;
    if (riid == IID_IBEDestFormatsEnumerator)
        answer = static_cast<IBEDestFormatsEnumerator*>(this);
    else if (riid == IID_IBEVideoEncodersEnumerator)
        answer = static_cast<IBEVideoEncodersEnumerator*>(this);
    else if (riid == IID_IBEAudioEncodersEnumerator)
        answer = static_cast<IBEAudioEncodersEnumerator*>(this);
    else
        return CDSLibBaseObject::NonDelegatingQueryInterface(riid, ppv);
    // COM hands out an interface with a reference that the caller must release.
    answer->AddRef();
    *ppv = answer;
    return S_OK;
}

HRESULT CDSLibBatchEncoder::SetStartedCallback(BEResultCallback callback, LONG_PTR user)
{
    started.Set(callback, user);
    return S_OK;
}

HRESULT CDSLibBatchEncoder::SetFinishedCallback(BEResultCallback callback, LONG_PTR user)
{
    finished.Set(callback, user);
    return S_OK;
}

HRESULT CDSLibBatchEncoder::SetProgressCallback(BEProgressCallback callback, LONG_PTR user)
{
    progressCallback.Set(callback, user);
    return S_OK;
}

HRESULT CDSLibBatchEncoder::SetErrorCallback(BEErrorCallback callback, LONG_PTR user)
{
    errorCallback.Set(callback, user);
    return S_OK;
}

HRESULT CDSLibBatchEncoder::SetProgressInterval(long tenths)
{
    std::lock_guard<std::mutex> hold(callbackLock);
    // Converts tenths of a second to milliseconds: 5 gives 500, and 0 or a negative value gives
    // the minimum of 100.
    progressPeriodMs = static_cast<DWORD>(tenths < 1 ? 1 : tenths) * 100;
    return S_OK;
}

HRESULT CDSLibBatchEncoder::AddJob(CDSLibBEJobEntry& job)
{
    Lock hold(lock);
    if (IsBusy(state))
        return E_ACCESSDENIED;
    if (job.GetSourceCount() < 1 || !job.GetFileName())
        return E_INVALIDARG;
    if (job.GetSourceCount() != 1)
        return E_INVALIDARG;
    if (!job.GetSource(0))
        return E_POINTER;
    if (job.GetSource(0)->GetSegmentCount() > 1)
        return E_INVALIDARG;

    // The caller's job stays as it is: the copy is measured.
    auto holder = std::make_unique<BEJobHolder>();
    HRESULT hr = holder->SetJob(job);
    if (FAILED(hr))
        return hr;
    CDSLibBEJobEntry* copy = holder->GetJob();
    if (copy->GetLength() < 0) {
        // Runs with the lock held, so other threads' calls that need the lock wait while the file
        // is analysed.
        hr = MeasureSource(*copy->GetSource(0));
        if (FAILED(hr))
            return hr;
    }
    // A length of exactly 0 is not measured above and is turned down here.
    if (copy->GetLength() < 1)
        return E_INVALIDARG;
    CPSDOM* settings = copy->GetFormatSettings();
    if (!settings)
        return E_FAIL;
    if (settings->GetClassName() != "CDSLibBECmFileFormatSettings")
        return E_INVALIDARG;
    // The cast relies on the class name check just before it.
    if (static_cast<CDSLibBECmFileFormatSettings*>(settings)->bTwoPassEncoding.GetValue()) {
        // A two-pass job enters the queue at pass 1, the analysis pass.
        holder->SetTwoPass(true);
        holder->SetPass(1);
    }
    jobs.push_back(std::move(holder));
    return S_OK;
}

// Finds the source's kind and length and writes the length into its only segment, from 0 to the
// end. Media files, DVD video and audio CDs are accepted, anything else gives E_INVALIDARG.
HRESULT CDSLibBatchEncoder::MeasureSource(CDSLibBEOneFileSource& item)
{
    HRESULT hr = S_OK;
    std::unique_ptr<CDSLibPlayerMediaDetector> detector(new (std::nothrow) CDSLibPlayerMediaDetector(&hr));
    if (!detector)
        return E_OUTOFMEMORY;
    if (FAILED(hr))
        return hr;
    hr = detector->Analyse(item.sFileName.c_str(), 0);
    if (FAILED(hr))
        return hr;
    GUID kind = GUID_NULL;
    hr = detector->GetSourceKind(&kind);
    if (FAILED(hr))
        return hr;
    item.SetFileType(kind);

    LONGLONG length = 0;
    if (item.IsMediaFile()) {
        LONG videoCount = 0, audioCount = 0;
        detector->GetVideoStreamCount(&videoCount);
        detector->GetAudioStreamCount(&audioCount);
        double seconds = 0;
        // The first video stream decides the length; the first audio stream counts only when there
        // is no video.
        if (videoCount >= 1) {
            DSLibVideoStreamInfo info = {};
            hr = detector->GetVideoStreamInfo(0, &info);
            seconds = info.durationSeconds;
        } else if (audioCount >= 1) {
            DSLibAudioStreamInfo info = {};
            hr = detector->GetAudioStreamInfo(0, &info);
            seconds = info.durationSeconds;
        } else
            return E_INVALIDARG;
        if (FAILED(hr))
            return hr;
        // Seconds become units of 100 ns: 2.5 s gives 25,000,000.
        length = static_cast<LONGLONG>(seconds * 10000000.0);
    } else if (item.IsDvdVideo() || item.IsAudioCD()) {
        const long title = item.GetTitle();
        const long chapter = item.GetChapter();
        if (title < 0)
            return E_INVALIDARG;
        // A negative chapter means the whole title is measured.
        hr = chapter >= 0 ? detector->GetChapterDuration(title, chapter, 0, &length)
                          : detector->GetTitleDuration(title, 0, &length, 0);
        if (FAILED(hr))
            return hr;
    } else
        return E_INVALIDARG;
    if (length < 100)
        return E_INVALIDARG;

    if (item.GetSegmentCount() == 0) {
        CDSLibBESourceSegment span;
        span.rtStart = 0;
        span.rtStop = length;
        item.AddSegment(span);
    } else {
        CDSLibBESourceSegment* span = item.GetSegment(0);
        span->rtStart = 0;
        span->rtStop = length;
    }
    return S_OK;
}

long CDSLibBatchEncoder::GetJobCount()
{
    Lock hold(lock);
    return static_cast<long>(jobs.size());
}

CDSLibBEJobEntry* CDSLibBatchEncoder::GetJob(long index)
{
    Lock hold(lock);
    if (index < 0 || index >= static_cast<long>(jobs.size()))
        return nullptr;
    // The pointer belongs to the queue and dies when RemoveAllJobs or the end of a run clears it.
    return jobs[index]->GetJob();
}

HRESULT CDSLibBatchEncoder::RemoveAllJobs()
{
    Lock hold(lock);
    if (state == BE_STATE_BUSY || state == BE_STATE_RUNNING)
        return E_ACCESSDENIED;
    jobs.clear();
    return S_OK;
}

HRESULT CDSLibBatchEncoder::Start()
{
    Lock hold(lock);
    // The state alone is not enough: OnThreadEnd sets ENDED before it calls the finished callback,
    // while the thread is still alive.
    if (IsBusy(state) || IsThreadRunning())
        return E_ACCESSDENIED;
    if (jobs.empty())
        return E_INVALIDARG;
    totalLength = 0;
    for (auto& holder : jobs)
        totalLength += holder->GetJob()->GetLength();
    progress = BEProgressInfo();
    progress.jobCount = static_cast<int32_t>(jobs.size());
    cancel = false;
    finishedJobs = 0;
    SetComModel(2);
    // The jobs are the worker's from now on, also before it runs.
    const BEState before = state;
    state = BE_STATE_BUSY;
    if (StartThread())
        return S_OK;
    state = before;
    return E_FAIL;
}

HRESULT CDSLibBatchEncoder::Stop()
{
    {
        // This scope must close before the wait below, because the worker needs the lock in
        // OnThreadEnd and could not end otherwise.
        Lock hold(lock);
        {
            std::lock_guard<std::mutex> holdWriter(writerLock);
            if (writer)
                writer->Abort();
        }
        const BEState now = state;
        if (now == BE_STATE_IDLE || now == BE_STATE_ENDED || !IsThreadRunning())
            return S_FALSE;
        cancel = true;
        // A callback that stops the run cannot wait for its own thread.
        if (IsWorkerThread())
            return S_OK;
    }
    // The worker ends within a progress period. Meanwhile a callback may
    // send this thread a message: sent messages are handled, posted ones and
    // input wait for the caller's own loop.
    const DWORD begin = GetTickCount();
    while (IsThreadRunning()) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms. On a timeout the cancel request stays set.
        if (GetTickCount() - begin >= kStopTimeoutMs)
            return HRESULT_FROM_WIN32(ERROR_TIMEOUT);
        // With no handles to wait for, this is a pause of up to 10 ms that a sent message cuts
        // short.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
        MSG message;
        PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    // A run started meanwhile by another thread keeps its state.
    Lock hold(lock);
    if (!IsThreadRunning())
        state = BE_STATE_ENDED;
    return S_OK;
}

HRESULT CDSLibBatchEncoder::OnThreadStart()
{
    {
        Lock hold(lock);
        state = BE_STATE_RUNNING;
    }
    // Called after the lock is released, so other threads can use the encoder while the callback
    // runs.
    const auto call = started.Get();
    // Without a callback S_FALSE counts as success and the run goes ahead.
    const HRESULT hr = call.function ? call.function(S_OK, call.user) : S_FALSE;
    // Refused: the worker ends without Run and OnThreadEnd, and the encoder
    // takes jobs again.
    if (FAILED(hr)) {
        Lock hold(lock);
        state = BE_STATE_ENDED;
    }
    return hr;
}

HRESULT CDSLibBatchEncoder::OnThreadEnd(HRESULT result)
{
    HRESULT hr = ReleaseGraph();
    {
        // A job added from now on belongs to the next run.
        Lock hold(lock);
        // The queue is emptied whatever the result, so a failed or stopped run must have its jobs
        // added again.
        jobs.clear();
        state = BE_STATE_ENDED;
    }
    const auto call = finished.Get();
    // The callback receives the run's result, and its own return value replaces that of
    // ReleaseGraph.
    if (call.function)
        hr = call.function(result, call.user);
    return hr;
}
