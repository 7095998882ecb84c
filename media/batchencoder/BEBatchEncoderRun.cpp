// The worker of the batch encoder: the jobs, their passes, sources and
// segments, and the graph between them.
#include "BEBatchEncoder.h"

namespace {

// A graph that is told to stop after an error abort reports a few more;
// the third one ends the segment.
constexpr int kErrorAbortsTolerated = 2;

}  // namespace

HRESULT CDSLibBatchEncoder::Run()
{
    IMediaControl* control = graph.MediaControl();
    HRESULT hr = control->Stop();
    if (FAILED(hr))
        return hr;
    // Without a reference clock the graph runs as fast as its filters can.
    ComPtr<IMediaFilter> timing;
    if (SUCCEEDED(graph.GraphBuilder()->QueryInterface(IID_IMediaFilter, timing.PutVoid())))
        timing->SetSyncSource(nullptr);
    if (jobs.empty())
        return E_FAIL;
    for (size_t index = 0; index < jobs.size() && !cancel; ++index) {
        hr = EncodeJob(static_cast<long>(index), *jobs[index]);
        if (FAILED(hr))
            return hr;
    }
    return cancel ? S_FALSE : S_OK;
}

HRESULT CDSLibBatchEncoder::EncodeJob(long jobIndex, BEJobHolder& holder)
{
    IMediaControl* control = graph.MediaControl();
    HRESULT hr = control->Stop();
    if (FAILED(hr))
        return hr;
    CDSLibBEJobEntry* job = holder.GetJob();
    if (!job)
        return E_FAIL;
    hr = ReleaseGraph();
    if (FAILED(hr))
        return hr;
    hr = CreateWriter(job);
    if (FAILED(hr)) {
        if (FAILED(ReportError(job, kBECreateWriterFailed, hr)))
            cancel = true;
        return S_OK;
    }

    // A pass that fails leaves nothing for a later pass to build on, and a
    // file that misses a part is not finished as if it were whole.
    jobReported = false;
    bool failed = false;
    const long passCount = holder.IsTwoPass() ? 2 : 1;
    long segmentsEnded = 0;
    long segmentCount = 0;
    for (long passIndex = 0; passIndex < passCount && !failed; ++passIndex) {
        control->Stop();
        if (passIndex == 1)
            holder.SetPass(2);
        for (long sourceIndex = 0; !failed; ++sourceIndex) {
            CDSLibBEOneFileSource* item = job->GetSource(sourceIndex);
            if (!item)
                break;
            segmentCount += item->GetSegmentCount();
            if (cancel)
                continue;
            hr = EncodeSource(jobIndex, holder, sourceIndex, &failed, &segmentsEnded);
            if (FAILED(hr))
                return hr;
        }
    }
    // A job done within one progress period still tells its client once
    // which file it wrote.
    if (!failed && !jobReported && segmentsEnded == segmentCount && segmentCount > 0) {
        const long lastSegment = job->GetSource(0)->GetSegmentCount() - 1;
        if (FAILED(ReportProgress(jobIndex, 0, lastSegment, holder.GetPass(), true)))
            cancel = true;
    }
    if (!failed) {
        hr = writer->Finish();
        if (FAILED(hr))
            return hr;
        if (segmentsEnded == segmentCount)
            finishedJobs = jobIndex + 1;
    }
    return ReleaseGraph();
}

HRESULT CDSLibBatchEncoder::EncodeSource(long jobIndex, BEJobHolder& holder, long sourceIndex, bool* passFailed,
                                         long* segmentsEnded)
{
    CDSLibBEJobEntry* job = holder.GetJob();
    CDSLibBEOneFileSource* item = job->GetSource(sourceIndex);
    const long pass = holder.GetPass();
    auto fail = [&](LPCSTR message, HRESULT hr, const std::string& detail = {}) {
        *passFailed = true;
        if (FAILED(ReportError(job, message, hr, detail)))
            cancel = true;
        return S_OK;
    };

    // A source that cannot be read whole fails the job like a pass that
    // cannot connect; the report's error text tells why.
    std::string unreadable;
    HRESULT hr = CreateSource(item, pass, unreadable);
    if (FAILED(hr))
        return fail(kBEConnectFailed, hr, unreadable);
    LONGLONG x = -1, y = -1;
    source->GetAspectRatio(&x, &y);
    writer->SetAspectRatio(x, y);
    hr = writer->BuildPass(source.get(), pass);
    if (FAILED(hr))
        return fail(kBEConnectFailed, hr);

    IMediaControl* control = graph.MediaControl();
    for (long segmentIndex = 0; segmentIndex < item->GetSegmentCount() && !cancel; ++segmentIndex) {
        hr = control->Stop();
        if (FAILED(hr))
            return hr;
        CDSLibBESourceSegment* segment = item->GetSegment(segmentIndex);
        if (!segment)
            return E_POINTER;
        if (segment->GetSpan() < 0)
            return E_FAIL;
        hr = source->SetSegment(segment->rtStart, segment->rtStop);
        if (FAILED(hr))
            return fail(kBEConnectFailed, hr);
        DiscardEvents();
        hr = control->Run();
        if (FAILED(hr)) {
            control->Stop();
            return fail(kBEStartFailed, hr);
        }
        writer->OnSegmentStart(job, sourceIndex, segmentIndex, 1);
        const HRESULT ended = WaitForSegment(jobIndex, sourceIndex, segmentIndex, pass);
        hr = control->Stop();
        if (FAILED(hr))
            return hr;
        hr = source->SetSegment(segment->rtStart, segment->rtStop);
        if (FAILED(hr))
            return hr;
        if (FAILED(ended))
            return fail(kBEConversionAborted, ended);
        if (ended == S_OK)
            ++*segmentsEnded;
    }
    return S_OK;
}

HRESULT CDSLibBatchEncoder::WaitForSegment(long jobIndex, long sourceIndex, long segmentIndex, long pass)
{
    // The graph's event queue rather than its completion wait, which under
    // Wine still reports the completion of the previous run.
    IMediaEvent* events = graph.MediaEvent();
    int errorAborts = 0;
    HRESULT abortReason = S_OK;
    while (!cancel) {
        LONG code = 0;
        LONG_PTR first = 0, second = 0;
        const HRESULT hr = events->GetEvent(&code, &first, &second, progressPeriodMs);
        if (hr == E_ABORT) {
            // A graph that aborted and then fell silent has ended too.
            if (errorAborts > 0)
                return abortReason;
            if (FAILED(ReportProgress(jobIndex, sourceIndex, segmentIndex, pass)))
                cancel = true;
        } else if (SUCCEEDED(hr)) {
            events->FreeEventParams(code, first, second);
            if (code == EC_COMPLETE)
                return S_OK;
            if (code == EC_USERABORT)
                return E_ABORT;
            if (code == EC_ERRORABORT || code == EC_ERRORABORTEX) {
                abortReason = FAILED(static_cast<HRESULT>(first)) ? static_cast<HRESULT>(first) : E_FAIL;
                if (errorAborts >= kErrorAbortsTolerated)
                    return abortReason;
                ++errorAborts;
                Sleep(5);
            }
        } else
            Sleep(progressPeriodMs);
        Sleep(0);
    }
    return S_FALSE;
}

void CDSLibBatchEncoder::DiscardEvents()
{
    IMediaEvent* events = graph.MediaEvent();
    LONG code = 0;
    LONG_PTR first = 0, second = 0;
    while (events->GetEvent(&code, &first, &second, 0) == S_OK)
        events->FreeEventParams(code, first, second);
}

HRESULT CDSLibBatchEncoder::ReleaseGraph()
{
    if (IMediaControl* control = graph.MediaControl())
        control->Stop();
    source.reset();
    SetWriter(nullptr);
    streamSelection.clear();
    graph.StopAndRemoveAll();
    return S_FALSE;
}

void CDSLibBatchEncoder::SetWriter(std::unique_ptr<CDSLibBEBaseWriter> next)
{
    std::unique_ptr<CDSLibBEBaseWriter> old;
    std::lock_guard<std::mutex> hold(writerLock);
    old = std::move(writer);
    writer = std::move(next);
    old.reset();
}
