// The DVD/CD audio converter: writes the audio of DVD titles and chapters and
// of audio-CD tracks into audio files (WAV, Ogg Vorbis, Windows Media audio,
// MP3). Each job names one destination file and the items whose audio goes
// into it one after another; all jobs run on the worker in one graph, and
// start, progress, errors and the end are reported through four callbacks
// on the worker. A job that fails or is cancelled leaves no file.
#pragma once

#include "DSLibBaseThread.h"
#include "DSLibCallback.h"
#include "DSLibDvdAudioJob.h"
#include "DSLibDvdAudioRecords.h"
#include "DSLibGraph.h"
#include "DSLibJobState.h"
#include "DShowComPtr.h"
#include "DShowCritSec.h"
#include "DShowMediaType.h"

#include <mmreg.h>

#include <atomic>
#include <vector>

struct IAudioEncoderParams;

// The output formats a job names.
// {FAD40D11-DD16-4DBA-8B86-2E7910EB78F8}
inline constexpr GUID DSLIB_DVD_AUDIO_WAV = {
    0xFAD40D11, 0xDD16, 0x4DBA, {0x8B, 0x86, 0x2E, 0x79, 0x10, 0xEB, 0x78, 0xF8}};
// {BCA934C5-8BF8-4240-B412-DD3B2C787E94}
inline constexpr GUID DSLIB_DVD_AUDIO_OGG_VORBIS = {
    0xBCA934C5, 0x8BF8, 0x4240, {0xB4, 0x12, 0xDD, 0x3B, 0x2C, 0x78, 0x7E, 0x94}};
// {1ED75155-991B-416A-B1DE-DAD4A62FF139}
inline constexpr GUID DSLIB_DVD_AUDIO_WMA = {
    0x1ED75155, 0x991B, 0x416A, {0xB1, 0xDE, 0xDA, 0xD4, 0xA6, 0x2F, 0xF1, 0x39}};
// {B2A21E65-AB7C-4A27-9A61-522C83121C19}
inline constexpr GUID DSLIB_DVD_AUDIO_MP3 = {
    0xB2A21E65, 0xAB7C, 0x4A27, {0x9A, 0x61, 0x52, 0x2C, 0x83, 0x12, 0x1C, 0x19}};

// The messages of the error reports.
inline constexpr char kDvdAudioOpenFailed[] = "Can't open segments source part segment...";
inline constexpr char kDvdAudioConnectFailed[] = "Can't connect segment...";
inline constexpr char kDvdAudioStartFailed[] = "Can't start convertion...";
inline constexpr char kDvdAudioStopFailed[] = "Can't stop convertion...";
inline constexpr char kDvdAudioOutputFailed[] = "Can't write the output file...";
inline constexpr char kDvdAudioSegmentFailed[] = "Conversion of segment failed...";

class CDSLibDvdAudioEncoder : public CDSLibBaseThread
{
public:
    // Throws bad_hresult when the graph cannot be made.
    CDSLibDvdAudioEncoder();
    // Stops a run and waits for it.
    ~CDSLibDvdAudioEncoder() override;

    // E_ACCESSDENIED while a run is under way.
    virtual HRESULT AddJob(DSLibDvdAudioJob job);
    virtual HRESULT ClearJobs();
    // E_POINTER for a null out.
    virtual HRESULT GetJobCount(LONG* count);
    // E_POINTER for a null out, E_INVALIDARG outside 0 <= index < count.
    virtual HRESULT GetJob(LONG index, DSLibDvdAudioJob* job);
    // E_ACCESSDENIED while a run is under way, E_INVALIDARG without jobs,
    // E_FAIL when the worker cannot start.
    virtual HRESULT Start();
    // Cancels a run and waits for its end: S_OK; S_FALSE when none runs.
    virtual HRESULT Stop();
    // DSLibJobState; nothing is written for a null out.
    virtual HRESULT GetState(LONG* state);
    virtual HRESULT SetStartCallback(DSLibDvdAudioResultCallback callback, LONG_PTR user);
    virtual HRESULT SetEndCallback(DSLibDvdAudioResultCallback callback, LONG_PTR user);
    virtual HRESULT SetProgressCallback(DSLibDvdAudioProgressCallback callback, LONG_PTR user);
    virtual HRESULT SetErrorCallback(DSLibDvdAudioErrorCallback callback, LONG_PTR user);
    // The period of the progress reports, in tenths of a second.
    virtual HRESULT SetProgressPeriod(LONG tenths);

    LONG GetProgressPeriodMs() const { return m_periodMs; }

protected:
    // The worker: the start callback, the jobs, the tear-down and the end callback.
    HRESULT OnThreadStart() override;
    HRESULT Run() override;
    HRESULT OnThreadEnd(HRESULT result) override;

private:
    // One job of a run, from its output side to its file; failures are reported.
    void ConvertJob(LONG jobIndex, DSLibDvdAudioJob& job);
    // One item; a failure was reported already.
    HRESULT ConvertItem(LONG jobIndex, const DSLibDvdAudioJob& job, LONG itemIndex);
    // Waits until the graph completes or the run is cancelled, reporting
    // progress: S_OK at the end of the item, S_FALSE when cancelled, else
    // the failure that aborted the graph.
    HRESULT WaitForItem(LONG jobIndex, LONG itemIndex);
    // Empties the graph's event queue, so that no event of an earlier item
    // ends the wait for the next.
    void DiscardEvents();

    // Output side (DSLibDvdAudioOutput.cpp).
    HRESULT BuildOutputSide(DSLibDvdAudioJob& job);
    // The job's parameters, or those the encoder adjusted them to; a refused
    // set retries once with 2 channels, 48000 Hz and 128 kbit/s.
    HRESULT SetEncoderParams(IAudioEncoderParams* params, DSLibDvdAudioJob& job);
    // Source side and the connection of both (DSLibDvdAudioSource.cpp).
    HRESULT BuildDvdSourceSide(const DSLibDvdAudioItem& item);
    HRESULT BuildCdSourceSide(const DSLibDvdAudioItem& item);
    HRESULT CreateSource(REFCLSID clsid, const DSLibDvdAudioItem& item, LPCWSTR fallbackFile);
    HRESULT AddDvdDecoder(IPin* audio);
    // The decoder of that class in place of the one before, joined to the pin.
    HRESULT ConnectDecoder(IPin* audio, REFCLSID clsid, LPCWSTR name);
    void RemoveSourceSide();
    // Joins the source side to the output side and plays the selection from
    // its start to its stop.
    HRESULT ConnectSegment();
    // Joins the decoder to the encoder or writer through a transformer of that class.
    HRESULT JoinThroughTransformer(IPin* decoded, REFCLSID transformer);
    // Continuation across the items of a job: on before the first starts,
    // off once the last started.
    void SegmentNotice(const DSLibDvdAudioJob& job, LONG itemIndex, bool afterStart);
    // Releases the filters, forgets the connection type and empties the graph.
    HRESULT TearDown();

    // Reports (DSLibDvdAudioReports.cpp).
    // Reports a failure to the error callback when one is set: its result
    // (a refusal cancels the run), S_OK without a callback.
    HRESULT ReportError(HRESULT error, LPCSTR message, LONG jobIndex, const DSLibDvdAudioJob& job, LONG itemIndex);
    // The position of a complete item is its duration: a graph that runs
    // without a clock need not report it. A graph that knows no duration
    // takes the item's span.
    void ReportProgress(LONG jobIndex, LONG itemIndex, bool itemComplete);
    // Keeps the first failure of the run.
    void NoteFailure(HRESULT error);

    CDSLibGraph m_graph;
    std::atomic<LONG> m_state{DSLIB_JOB_IDLE};
    std::atomic<bool> m_cancel{false};
    CCritSec m_lockA;
    std::atomic<LONG> m_periodMs{500};
    LONGLONG m_overallLength = 0;
    DSLibDvdAudioProgress m_progress = {};
    CDSLibCallback<DSLibDvdAudioResultCallback> m_startCallback;
    CDSLibCallback<DSLibDvdAudioResultCallback> m_endCallback;
    CDSLibCallback<DSLibDvdAudioProgressCallback> m_progressCallback;
    CDSLibCallback<DSLibDvdAudioErrorCallback> m_errorCallback;
    std::vector<DSLibDvdAudioJob> m_jobs;
    CCritSec m_lockB;
    // Worker only: the first failure of the run, and a failure that ends it.
    HRESULT m_firstFailure = S_OK;
    bool m_endRun = false;

    // The current job's output side and item's source side (worker only).
    ComPtr<IBaseFilter> m_writer;
    ComPtr<IBaseFilter> m_encoder;
    ComPtr<IBaseFilter> m_transformer;
    CMediaType m_connectionType;
    bool m_haveConnectionType = false;
    WAVEFORMATEX m_connectionFormat = {};
    ComPtr<IBaseFilter> m_source;
    // Where the source's selection ends (a chapter's duration), -1 at its end.
    LONGLONG m_selectionStop = -1;
    ComPtr<IBaseFilter> m_decoder;
};
