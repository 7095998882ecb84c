// Plays a list of file segments one after another as one timeline: a
// universal player plays one file at a time, the segments control holds the
// list, and a worker waits for the end of each segment. Play, pause, stop and
// seek map timeline positions to a segment and a file position and reopen
// the file only when the segment lies in another file.
//
// Threads: the thread that makes the player (its user-interface thread) must
// run a message loop. The worker only waits for the graph; when a segment
// ends it asks that thread, through a message, to open the next one, so the
// renderers' windows always belong to that thread. The segment callback runs
// on that thread too, without any of the player's locks held.
#pragma once

#include "DSLibBaseObject.h"
#include "DSLibBaseThread.h"
#include "DSLibLog.h"
#include "DSLibSegmentsControl.h"
#include "DSLibThreadWindow.h"
#include "DSLibUniPlayer.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

class CDSLibBatchPlayerControl;

class CDSLibBatchPlayer : public CDSLibBaseObject,
                          public CDSLibBaseThread,
                          public IDSLibSegmentsContols,
                          public IDSLibBaseVideoRenderer,
                          public IDSLibBaseAudioRenderer
{
public:
    enum State : LONG { kNotPlayedYet = -1, kStopped = 0, kPaused = 1, kPlaying = 2 };

    // The video window's parent, the picture's origin (left, top) and size
    // (width, height); a null pointer gives zeros. Without a parent nothing
    // is shown or heard.
    CDSLibBatchPlayer(HWND window, const LONG* origin, const LONG* size);
    ~CDSLibBatchPlayer() override;

    DSHOW_FORWARD_IUNKNOWN
    // The segments, the renderers and the player control's IDSLibBaseControls;
    // nothing else, IUnknown included.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // From the timeline position; S_FALSE while already playing.
    virtual HRESULT Play();
    virtual HRESULT Stop();
    // S_FALSE when the position cannot be read.
    virtual HRESULT Pause();
    // Stopped or paused players stay paused at the new place.
    virtual HRESULT Seek(LONGLONG position);
    // The timeline position while playing; otherwise the last one, S_FALSE.
    virtual HRESULT GetPosition(LONGLONG* position);
    LONG GetState() const { return m_state; }

    // The worker: waits for the end of each segment.
    HRESULT Run() override;

    HRESULT STDMETHODCALLTYPE AddSegment(const LONGLONG* begin, const LONGLONG* end, LPCWSTR file,
                                         const LONGLONG* fileDuration) override;
    // Also closes the file played so far.
    HRESULT STDMETHODCALLTYPE Clear() override;
    HRESULT STDMETHODCALLTYPE GetCount(int* count) override;
    HRESULT STDMETHODCALLTYPE GetSegment(int index, LONGLONG* begin, LONGLONG* end, LPWSTR* file) override;
    HRESULT STDMETHODCALLTYPE GetSegmentMediaInfo(int index, DSLibVideoStreamInfo* video,
                                                  DSLibAudioStreamInfo* audio) override;
    HRESULT STDMETHODCALLTYPE GetTotalDuration(LONGLONG* duration) override;
    HRESULT STDMETHODCALLTYPE GetCurrentSegment(int* segment) override;
    // Called on the player's own thread when playback enters a segment; it
    // may call the player.
    HRESULT STDMETHODCALLTYPE SetCallback(DSLibSegmentCallback callback, LONG_PTR user) override;
    HRESULT STDMETHODCALLTYPE GetCurrentPosition(int* segment, LONGLONG* filePosition,
                                                 LONGLONG* segmentPosition) override;

    HRESULT STDMETHODCALLTYPE GetRendererClassId(GUID* clsid) override;
    HRESULT STDMETHODCALLTYPE CreateVideoWindow(HWND owner, LONG style, LONG left, LONG top, LONG width,
                                                LONG height) override;
    HRESULT STDMETHODCALLTYPE SetFullScreen(BOOL on, HWND drain) override;
    HRESULT STDMETHODCALLTYPE GetFullScreen(BOOL* on) override;
    HRESULT STDMETHODCALLTYPE GetVideoWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE GetCurrentImage(LONG* size, LONG* buffer) override;

    HRESULT STDMETHODCALLTYPE GetVolume(LONG* volume) override;
    HRESULT STDMETHODCALLTYPE SetVolume(LONG volume) override;
    HRESULT STDMETHODCALLTYPE GetBalance(LONG* balance) override;
    HRESULT STDMETHODCALLTYPE SetBalance(LONG balance) override;

    DSLibLog& Log() { return m_log; }

protected:
    // Plays through this universal player (none: nothing plays); tests hand
    // in one whose file opening and controls they script.
    explicit CDSLibBatchPlayer(std::unique_ptr<CDSLibUniPlayer> player);

private:
    friend class CDSLibBatchPlayerControl;
    using Lock = std::unique_lock<std::mutex>;
    // The segment that playback entered, announced once the lock is left.
    using Entered = std::optional<int>;
    enum class Advance { kNone, kPending, kDone, kCancelled };

    // Runs a control operation under the control lock, then announces the
    // segment it entered.
    template <class Operation>
    HRESULT Control(Operation operation);
    void Announce(const Entered& entered);

    // These run under the control lock.
    HRESULT PlayLocked(Lock& lock, Entered& entered);
    HRESULT StopLocked(Lock& lock);
    HRESULT PauseLocked();
    HRESULT SeekLocked(Lock& lock, LONGLONG position, Entered& entered);
    HRESULT GetPositionLocked(LONGLONG* position);
    // Opens the segment (the next one when none is given) at the timeline
    // position when it lies there, else at its begin; runs it only when
    // none was given.
    HRESULT OpenSegmentLocked(const int* index, Entered& entered);
    // Opens the segment at the timeline position and runs it.
    HRESULT ResumeLocked(Entered& entered);
    // Opens the segment's file in the universal player unless it is open.
    HRESULT OpenFileOf(int index, bool leaveFullScreen, bool* reopened);
    HRESULT SegmentSpan(int index, LONGLONG* begin, LONGLONG* end);
    // Ends the worker and waits for it with the lock left, so that it can
    // always finish.
    void EndWorker(Lock& lock);
    void StopControlsAndWorker(Lock& lock);
    bool StartWorker();
    // A segment end that the worker reported is not acted on any more.
    void CancelAdvance();

    // On the worker: has the player's thread open the next segment.
    HRESULT AskForNextSegment();
    // On the player's thread.
    void OnSegmentEnded(unsigned request);

    DSLibLog m_log;
    std::unique_ptr<CDSLibUniPlayer> m_player;
    // The universal player's.
    ComPtr<IDSLibBaseControls> m_controls;
    std::unique_ptr<CDSLibSegmentsControl> m_segments;
    std::unique_ptr<CDSLibBatchPlayerControl> m_control;
    CCritSec m_interfaceLock;
    // Ends one round of the worker's wait.
    std::atomic<bool> m_stopWait{false};
    // Ends the worker.
    std::atomic<bool> m_stopRequested{false};
    std::atomic<LONG> m_state{kNotPlayedYet};

    // The control lock and what it guards.
    std::mutex m_controlMutex;
    std::condition_variable m_changed;
    LONGLONG m_timelinePosition = 0;
    LONGLONG m_lastPosition = 0;
    bool m_joining = false;
    Advance m_advance = Advance::kNone;
    unsigned m_advanceRequest = 0;
    HRESULT m_advanceResult = S_OK;

    // Last: it goes first, before anything its handler uses.
    DSLibThreadWindow m_threadWindow;
};
