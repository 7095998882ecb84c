// The batch encoder: turns a list of encoding jobs into output files, one job
// after another, on one worker thread. For each job it makes a writer for
// the container and a source object in its one graph, runs the graph segment
// by segment, once or twice (two-pass encoding), and reports the start, the
// progress, the errors and the end through four callbacks on the worker. It
// also answers the destination-format and encoder catalogues.
#pragma once

#include "BEEncoderRecords.h"
#include "BEFileFormatEnumerator.h"
#include "BEJobHolder.h"
#include "BEPartsFactory.h"
#include "BEStreamSelection.h"
#include "BEVideoEncoderEnumerator.h"
#include "DSLibBaseObject.h"
#include "DSLibCallback.h"
#include "DSLibBaseThread.h"
#include "DSLibGraph.h"
#include "DShowUnknown.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The batch encoder's state.
enum BEState : long {
    BE_STATE_IDLE = -1,   // never run, or the last run did not start
    BE_STATE_ENDED = 11,  // ended or stopped
    BE_STATE_BUSY = 12,   // started, the worker not yet running; refused like a run
    BE_STATE_RUNNING = 13,
};

// The messages of the error reports.
inline constexpr char kBECreateWriterFailed[] = "Can't create writer";
inline constexpr char kBEConnectFailed[] = "Can't connect segment...";
inline constexpr char kBEStartFailed[] = "Can't start conversion...";
inline constexpr char kBEStreamRefused[] = "Can't encode stream...";
inline constexpr char kBEConversionAborted[] = "Conversion aborted...";

class CDSLibBatchEncoder : public CDSLibBaseObject,
                           public CDSLibBaseThread,
                           public CDSLibBEFileFormatEnumerator,
                           public CDSLibBEVideoEncoderEnumerator
{
public:
    // Throws bad_hresult when the graph cannot be made.
    explicit CDSLibBatchEncoder(std::unique_ptr<BEPartsFactory> parts = std::make_unique<BEPartsFactory>());
    // Cancels a run, joins the worker and only then frees the graph's objects.
    ~CDSLibBatchEncoder() override;

    DSHOW_FORWARD_IUNKNOWN
    // The three catalogues, else the base's answer.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    virtual HRESULT SetStartedCallback(BEResultCallback callback, LONG_PTR user);
    virtual HRESULT SetFinishedCallback(BEResultCallback callback, LONG_PTR user);
    virtual HRESULT SetProgressCallback(BEProgressCallback callback, LONG_PTR user);
    virtual HRESULT SetErrorCallback(BEErrorCallback callback, LONG_PTR user);
    // The period of progress reports in tenths of a second; below 1 counts as 1.
    virtual HRESULT SetProgressInterval(long tenths);

    // Appends a copy of the job; a job of unknown length is measured on that
    // copy. Every job has one source with one segment of positive span.
    HRESULT AddJob(CDSLibBEJobEntry& job);
    long GetJobCount();
    // The held copy of a job, valid while the job list is unchanged; null
    // beyond the count.
    CDSLibBEJobEntry* GetJob(long index);
    // Empties the job list; E_ACCESSDENIED while a run lasts.
    HRESULT RemoveAllJobs();
    // E_ACCESSDENIED while a run lasts, E_INVALIDARG without jobs, E_FAIL
    // when the worker cannot start.
    HRESULT Start();
    // Aborts the writer and cancels the run, then waits for the worker while
    // handling the calling thread's messages, at most the stop time-out:
    // S_OK when it ended, S_FALSE when nothing ran, a time-out failure when
    // it did not end in time (it ends later by itself). From a callback it
    // only cancels.
    HRESULT Stop();
    BEState GetState() const { return state; }
    DWORD GetProgressPeriodMs() const { return progressPeriodMs; }
    // How many jobs of the current or last run, from the first on, were
    // written to their end: a job that a stop or a failure interrupted is
    // not among them.
    long GetFinishedJobCount() const { return finishedJobs; }

    // How long Stop waits for the worker.
    static constexpr DWORD kStopTimeoutMs = 30000;

protected:
    HRESULT Run() override;
    HRESULT OnThreadEnd(HRESULT result) override;
    HRESULT OnThreadStart() override;

private:
    // BEBatchEncoderJobs.cpp
    // The copy's one source gets the span [0, length) of its media.
    static HRESULT MeasureSource(CDSLibBEOneFileSource& source);

    // BEBatchEncoderRun.cpp
    // One job of the run; a failure that ends the run is returned.
    HRESULT EncodeJob(long jobIndex, BEJobHolder& holder);
    // One source of a pass: S_OK when it was encoded, S_FALSE when the pass
    // failed (reported); a failure that ends the run is returned.
    // Each segment that ran to its end counts in *segmentsEnded.
    HRESULT EncodeSource(long jobIndex, BEJobHolder& holder, long sourceIndex, bool* passFailed, long* segmentsEnded);
    // Waits for the end of the segment with progress reports: S_OK when it
    // completed, S_FALSE when cancelled, else why the graph aborted.
    HRESULT WaitForSegment(long jobIndex, long sourceIndex, long segmentIndex, long pass);
    void DiscardEvents();
    HRESULT ReleaseGraph();
    void SetWriter(std::unique_ptr<CDSLibBEBaseWriter> next);

    // BEBatchEncoderParts.cpp
    HRESULT CreateWriter(CDSLibBEJobEntry* job);
    // Creates or reuses the source object for the item and connects it.
    // A source that cannot be opened may say in unreadable which stream it could not read.
    HRESULT CreateSource(CDSLibBEOneFileSource* item, long pass, std::string& unreadable);

    // BEBatchEncoderReports.cpp
    // With segmentDone the segment counts as encoded to its end.
    HRESULT ReportProgress(long jobIndex, long sourceIndex, long segmentIndex, long pass, bool segmentDone = false);
    // The error text is the detail when one is given, else the DirectShow text of hr.
    HRESULT ReportError(CDSLibBEJobEntry* job, LPCSTR message, HRESULT hr, const std::string& detail = {});

    CDSLibGraph graph;
    std::recursive_mutex lock;
    std::vector<std::unique_ptr<BEJobHolder>> jobs;
    std::atomic<BEState> state{BE_STATE_IDLE};
    std::atomic<bool> cancel{false};
    std::atomic<long> finishedJobs{0};
    bool jobReported = false;  // the job in progress had a progress report
    std::mutex callbackLock;
    std::atomic<DWORD> progressPeriodMs{500};
    BEProgressInfo progress = {};
    LONGLONG totalLength = 0;
    CDSLibCallback<BEResultCallback> started;
    CDSLibCallback<BEResultCallback> finished;
    CDSLibCallback<BEProgressCallback> progressCallback;
    CDSLibCallback<BEErrorCallback> errorCallback;
    // The worker replaces and deletes the writer under writerLock; Stop aborts
    // it under the same lock, so it never aborts a deleted writer.
    std::mutex writerLock;
    std::unique_ptr<CDSLibBEBaseWriter> writer;
    std::unique_ptr<CDSLibBEBaseSource> source;
    BEStreamSelectionList streamSelection;
    std::unique_ptr<BEPartsFactory> parts;
};
