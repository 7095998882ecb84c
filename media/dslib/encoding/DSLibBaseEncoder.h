// The base of the media library's encoding jobs: one graph that reads a
// source file through a source object and writes an output file through a
// writer object, run on the worker until the graph completes or the job is
// stopped. Progress is reported at an interval by the progress poster, and
// completion once per run, each by a callback or by a posted message.
//
// Threads: the owner calls the operations; the worker runs the graph and
// reports completion; the poster reports progress. Reports must not call
// back into the job's Start, Stop or destruction.
#pragma once

#include "DSLibBaseObject.h"
#include "DSLibBaseThread.h"
#include "DSLibEncodeRecords.h"
#include "DSLibEncoderEntry.h"
#include "DSLibEncoderProgress.h"
#include "DSLibGraph.h"
#include "DSLibJobState.h"

#include <atomic>
#include <ctime>
#include <memory>
#include <mutex>

class CDSLibBaseFileSource;
class CDSLibBaseWriter;
class CDSLibEncoderPreview;

// A report of a job: the result record (completion) or the status record
// (progress), and the user value given with the callback.
using DSLibEncoderCallback = void(__stdcall*)(void* record, LONG_PTR user);

class CDSLibBaseEncoder : public CDSLibBaseThread, public CDSLibBaseObject
{
public:
    // The mode flag.
    enum ModeFlag : LONG {
        // An encoding job: Stop ends its run and GetPosition reads its graph.
        kEncodingJob = 0,
        // A job whose graph its owner steers itself: it refuses both.
        kSteeredJob = 1,
    };

    // The records are the caller's when given (they must outlive the job),
    // else the job's own. Throws bad_hresult when the graph cannot be made.
    CDSLibBaseEncoder(DSLibEncodeStatus* status, DSLibEncodeResult* result);
    // Stops a running graph and joins the worker and the poster before
    // anything of the job goes. A subclass whose own members a run uses
    // calls EndRun in its destructor first.
    ~CDSLibBaseEncoder() override;

    // E_POINTER for a null out; E_FAIL for every interface.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // The worker: runs the graph until it completes or the job is stopped,
    // then reports completion. The graph's event code, 0 when none came.
    HRESULT Run() override;
    // Stops the graph; 0.
    HRESULT OnThreadEnd(HRESULT result) override;

    // What the base leaves to its subclasses: E_NOTIMPL.
    virtual HRESULT CreateSource(LONG kind);
    virtual HRESULT CreateWriter(LONG kind);
    // Fills the status record in use from the graph and the writer.
    virtual HRESULT UpdateProgress();
    // The graph's log.
    virtual DSLibLog* GetLog();
    virtual HRESULT GetSourceKind(LONG* kind);
    virtual LONG GetModeFlag();
    // Starts a run: S_OK, or the writer's success code for the output file;
    // E_POINTER without a source or writer; VFW_E_WRONG_STATE while a run is
    // under way; E_FAIL when the worker cannot start.
    virtual HRESULT Start();
    // Ends a running job and waits for its worker: the graph's stop result;
    // S_FALSE when no run is under way; VFW_E_WRONG_STATE for a steered job.
    virtual HRESULT Stop();
    // The state rule: S_FALSE while encoding, VFW_E_WRONG_STATE when idle or
    // ended, the graph's result while its owner steers it.
    virtual HRESULT Seek(LONGLONG position);
    // The graph's current position and duration (each out may be null, and
    // is 0 when it cannot be had): S_OK or the first failure;
    // VFW_E_WRONG_STATE for a steered job.
    virtual HRESULT GetPosition(LONGLONG* current, LONGLONG* duration);
    virtual HRESULT RunGraph();
    virtual HRESULT StopGraph();
    virtual HRESULT PauseGraph();
    virtual HRESULT GetState(LONG* state);
    // E_POINTER for a null path, else E_NOTIMPL.
    virtual HRESULT SetSourceFile(LPCWSTR path, int flag);
    // Keeps the path (at most 259 characters) and the flag, and hands both to
    // a writer that exists; E_POINTER for a null path.
    virtual HRESULT SetOutputFile(LPCWSTR path, int flag);

    // Each route is served by a callback or by a message, whichever was set
    // last; E_POINTER for a null function or window, which changes nothing.
    virtual HRESULT SetCompletionCallback(DSLibEncoderCallback callback, LONG_PTR user);
    virtual HRESULT SetProgressCallback(DSLibEncoderCallback callback, LONG_PTR user, DWORD interval);
    virtual HRESULT SetProgressWindow(HWND window, UINT message, DWORD interval);
    virtual HRESULT SetCompletionWindow(HWND window, UINT message);

    // E_POINTER for a null out, E_FAIL for an index outside the list.
    virtual HRESULT GetSourceKindEntry(int index, DSLibEncoderEntry* entry);
    virtual HRESULT GetFormatKindEntry(int index, DSLibEncoderEntry* entry);
    virtual HRESULT GetFormatKind(LONG* kind);

    // The source object, null before one was made.
    CDSLibBaseFileSource* GetSourceObject() const { return m_source.get(); }

protected:
    // Starts the poster: E_FAIL without a progress route or thread.
    HRESULT StartProgress();
    // Stops the poster after its current report; S_OK.
    HRESULT StopProgress();
    // Stops the graph and joins the worker and the poster, whatever the state.
    void EndRun();
    void SetModeFlag(LONG flag);
    // The output path and flag that SetOutputFile kept.
    LPCWSTR OutputPath() const { return m_outputPath; }
    int OutputFlag() const { return m_outputFlag; }

    DSLibEncoderEntryList m_sourceKinds;
    DSLibEncoderEntryList m_formatKinds;
    CCritSec m_jobLock;
    CDSLibGraph m_graph;
    // Owned; declared after the graph, whose filters they take out when they go.
    std::unique_ptr<CDSLibBaseFileSource> m_source;
    LONG m_sourceKind = -1;
    std::unique_ptr<CDSLibBaseWriter> m_writer;
    LONG m_formatKind = -1;
    // Shows and plays what the job encodes; made by the subclass.
    std::unique_ptr<CDSLibEncoderPreview> m_preview;

private:
    friend class CDSLibMpeg12EncoderProgress;

    struct CompletionRoute
    {
        DSLibEncoderCallback callback = nullptr;
        LONG_PTR user = 0;
        HWND window = nullptr;
        UINT message = 0;
    };
    struct ProgressRoute
    {
        DSLibEncoderCallback callback = nullptr;
        LONG_PTR user = 0;
        DWORD interval = 0;
        HWND window = nullptr;
        UINT message = 0;
    };

    // E_POINTER for a null out, else the value copied under the job lock.
    HRESULT ReadUnderLock(LONG* out, const LONG& value);
    // Replaces a whole route: the other way of serving it is cleared.
    template <class Route>
    HRESULT SetRoute(Route& route, const Route& value);
    // The state rule of the graph operations.
    template <class Call>
    HRESULT SteerGraph(Call call);
    // One round of the poster: the status and its report; the interval.
    DWORD PostProgress();
    void ReportCompletion(LONG code);

    std::atomic<bool> m_stopRequested{false};
    std::atomic<LONG> m_state{DSLIB_JOB_IDLE};
    LONG m_modeFlag = kEncodingJob;
    DSLibEncodeResult m_ownResult;
    DSLibEncodeStatus m_ownStatus;
    DSLibEncodeResult* m_result;
    DSLibEncodeStatus* m_status;
    std::atomic<__time64_t> m_startTime{0};
    std::mutex m_routeLock;
    CompletionRoute m_completion;
    ProgressRoute m_progressRoute;
    WCHAR m_outputPath[MAX_PATH] = {};
    int m_outputFlag = 0;
    // Last: it goes first, before anything its reports read.
    CDSLibMpeg12EncoderProgress m_progress{this};
};
