// The stream driver of one internet-radio station: a graph around the "Http
// Radio" source filter, configured through the filter's control interface.
// While the stream is not connected yet, play and record wait in a two-slot
// command queue for the worker "HRadio", which starts the filter, waits until
// it is ready and then runs them. Playback is a branch behind the source:
// (layer-3 decoder,) sample grabber, DirectSound renderer.
//
// Locks, always taken in this order; a thread that holds one never waits for
// one above it:
//   1. m_apiLock: the public calls that reach the filter, and SetMute.
//   2. m_graphLock (building and removing the playback branch) or
//      m_recordingLock (the recording switch), never both.
//   3. m_queueLock, m_sampleLock, m_callbackLock: innermost, held for a slot
//      scan, a copy of samples, or one call of the event callback.
// The worker takes no API lock, since Play, StartRecording and Stop wait for
// it while they hold that lock; Stop waits for it holding no graph lock,
// since a build that the worker runs needs the graph lock to end.
//
// Callbacks must not re-enter the driver. The event callback runs on the
// filter's thread (and on the worker for a ready time-out), the grabber's on
// DirectShow's streaming thread; Stop waits for all of them while it holds
// the API lock, and for the streaming thread while it holds the graph lock.
#pragma once

#include "DSLibAudioRing.h"
#include "DSLibBaseThread.h"
#include "DSLibGraph.h"
#include "DSLibHttpRadioCommandQueue.h"
#include "DSLibHttpRadioGrabberCB.h"
#include "IHttpRadioSourceControl.h"

#include <memory>
#include <string>
#include <vector>

class CDSLibHttpRadio2 : public CDSLibBaseThread
{
public:
    // StartRecording's flag.
    enum TitleMode : BYTE { kEveryTitle = 0, kPlayingTitleOnly = 1 };
    // SetMute's flag (any non-zero value mutes) and the status's Muted byte.
    enum MuteState : LONG { kNotMuted = 0, kMuted = 1 };

    // The result of the set-up goes to *result; on a failure the caller
    // deletes the object again.
    explicit CDSLibHttpRadio2(HRESULT* result);
    ~CDSLibHttpRadio2() override;

    // Forwarded to the filter; E_POINTER without its control interface.
    HRESULT SetCallback(HttpRadioEventCallback callback, void* user);
    HRESULT SetUrl(LPCSTR url);
    HRESULT SetPreceedingSucceedingTime(LONG preceding, LONG succeeding);
    HRESULT SetPathForSaving(LPCSTR folder, LPCSTR pattern);
    HRESULT SetStreamTitlePattern(LPCSTR pattern);
    HRESULT SetDefFileName(LPCSTR name);
    HRESULT SetClientName(LPCSTR name);
    HRESULT SetSaveTempCopies(LONG keep);
    HRESULT SetTrackSplitting(LONG mode, LONG value);
    HRESULT AddIgnoreListEntry(LPCSTR texts);
    HRESULT SetStreamFilterRule(char field, LPCSTR text, LONG negate);
    // 0 when the filter is the expected one.
    HRESULT CheckFilterVersion();
    // The filter's status; Muted is the driver's mute flag.
    HRESULT GetStatus(DSLibHttpRadioStatus* status);

    // Connected: builds and runs the playback branch. Otherwise queues the
    // command and starts the worker: S_OK, S_FALSE when a worker takes the
    // command, E_FAIL when none can start, E_ACCESSDENIED when the queue is
    // full until the worker ends.
    HRESULT Play();
    // The same for recording, with a TitleMode.
    HRESULT StartRecording(BYTE titleOnly);
    HRESULT StopRecording();
    // Removes the playback branch; recording goes on.
    HRESULT StopPlayback();
    // Stops the filter, the worker and the playback branch.
    HRESULT Stop();
    // Silences the renderer, keeping the volume for unmuting.
    HRESULT SetMute(LONG mute);

    // The worker's last result: S_OK, or why it ran no command (the filter
    // could not start, stopped, or was not ready in time).
    HRESULT GetWorkerResult() const { return m_workerResult; }
    // Milliseconds the worker waits for the filter (20000).
    void SetReadyTimeout(DWORD ms) { m_readyTimeout = ms; }
    // Bytes of the most recent audio that the grabber saw (a ring of 4096
    // blocks), copied out oldest first; the count of bytes that the branch
    // built last has seen.
    std::vector<BYTE> GetRecentAudio();
    LONGLONG GetGrabbedBytes();
    // Filters of the graph by their names, in the graph's order.
    std::vector<std::wstring> GetFilterNames();
    // The graph's filter of that name; VFW_E_NOT_FOUND when there is none.
    HRESULT FindFilter(LPCWSTR name, IBaseFilter** filter);

    // The grabber's callback: keeps the sample's bytes.
    HRESULT OnSample(IMediaSample* sample);

protected:
    HRESULT Run() override;

private:
    using Command = CDSLibHttpRadioCommandQueue::Command;
    // The filter's recording switch.
    enum RecordingSwitch : LONG { kRecordingOff = 0, kRecordingOn = 1 };

    void ResetCommandQueue();
    // Drops the command if it still waits for the connection.
    void DropCommand(Command command);
    // Queues the command and makes sure a worker will take it.
    HRESULT QueueForWorker(Command command);
    // The next command; none when the queue is empty or a stop is under way,
    // and then the worker ends: the queue is emptied for the next one.
    Command TakeCommand();
    void EndCommands();
    // Waits for the ready event; ends early on stop or when the filter gives up.
    HRESULT WaitUntilReady();
    // Tells the event callback that the station did not answer in time.
    void ReportReadyTimeout();
    HRESULT SwitchRecording(RecordingSwitch on);
    HRESULT BuildPlaybackGraph();
    HRESULT BuildBranch(IPin* sourcePin, const WAVEFORMATEX& format);
    HRESULT InsertSampleGrabber(IBaseFilter* renderer);
    HRESULT AllocateSampleBuffer();
    HRESULT TearDownPlayback();
    void RemovePlaybackFilters();
    void StopWorker();
    HRESULT RemoveFilter(ComPtr<IBaseFilter>& filter);
    bool Stopping() const { return m_stop || m_cancelBuild; }

    std::unique_ptr<CDSLibGraph> m_graph;
    // Under the API lock.
    LONG m_savedVolume = 0;
    LONG m_mute = kNotMuted;
    DWORD m_readyTimeout = 20000;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_cancelBuild{false};
    CDSLibHttpRadioCommandQueue m_queue;
    bool m_workerTakesCommands = false;
    CCritSec m_queueLock;
    CCritSec m_apiLock;
    HANDLE m_stopEvent = nullptr;
    HANDLE m_readyEvent = nullptr;
    CCritSec m_graphLock;
    bool m_playbackBuilt = false;
    CCritSec m_recordingLock;
    BYTE m_titleFlag = kEveryTitle;
    ComPtr<IBaseFilter> m_source;
    ComPtr<IBaseFilter> m_decoder;
    ComPtr<IBaseFilter> m_renderer;
    ComPtr<IHttpRadioSourceControl> m_control;
    std::unique_ptr<CDSLibHttpRadioGrabberCB> m_grabberCallback;
    ComPtr<IBaseFilter> m_grabber;
    AM_MEDIA_TYPE m_grabType = {};
    CCritSec m_callbackLock;
    HttpRadioEventCallback m_callback = nullptr;
    void* m_callbackUser = nullptr;
    std::atomic<HRESULT> m_workerResult{S_OK};
    CCritSec m_sampleLock;
    CDSLibAudioRing m_samples;
    LONGLONG m_grabbedBytes = 0;
};
