// The handle owners pull in the framework's headers, which come before the system's.
#include "KorHandle.h"

#include "DSLibBatchPlayer.h"

#include "DSLibBatchPlayerControl.h"
#include "DSLibWaitCursor.h"

#include <new>

namespace {

// How long the worker waits for the graph at a time: a stop waits for the
// worker at most this long.
const LONG kWaitSliceMs = 200;

// The constructor reports through hr, which starts as E_FAIL so that a failed allocation, where no
// constructor runs, is treated like a failed construction. Either way the caller gets an empty
// pointer.
std::unique_ptr<CDSLibUniPlayer> MakeUniPlayer(HWND window, const LONG* origin, const LONG* size)
{
    const LONG style = 0;
    HRESULT hr = E_FAIL;
    std::unique_ptr<CDSLibUniPlayer> player(new (std::nothrow) CDSLibUniPlayer(&hr, window, &style, origin, size));
    if (FAILED(hr))
        player.reset();
    return player;
}

}  // namespace

CDSLibBatchPlayer::CDSLibBatchPlayer(HWND window, const LONG* origin, const LONG* size)
    : CDSLibBatchPlayer(MakeUniPlayer(window, origin, size))
{
}

// An empty player is accepted: m_controls then stays null, and Play, Pause and Seek answer
// E_POINTER. The segments control is still made, so Stop and the segment list can use it without a
// check.
CDSLibBatchPlayer::CDSLibBatchPlayer(std::unique_ptr<CDSLibUniPlayer> player)
    : CDSLibBaseObject(nullptr),
      m_player(std::move(player)),
      m_threadWindow([this](WPARAM request) { OnSegmentEnded(static_cast<unsigned>(request)); })
{
    if (m_player) {
        m_player->NonDelegatingQueryInterface(IID_IDSLibBaseControls, m_controls.PutVoid());
        if (CDSLibGraph* graph = m_player->Graph())
            SetComModel(graph->GetComModel());
    }
    m_segments = std::make_unique<CDSLibSegmentsControl>(m_controls.Get());
    m_control = std::make_unique<CDSLibBatchPlayerControl>(this);
}

// The worker has to be ended first, since it uses m_controls and m_segments. The objects built on
// the player's controls then go before the controls reference, and the player itself goes last.
CDSLibBatchPlayer::~CDSLibBatchPlayer()
{
    Stop();
    m_segments.reset();
    m_control.reset();
    m_controls.Reset();
    m_player.reset();
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CAutoLock lock(m_interfaceLock);
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IDSLibSegmentsContols)
        return GetInterface(static_cast<IDSLibSegmentsContols*>(this), ppv);
    // This interface is answered by the separate control object, because the class itself does not
    // implement it.
    if (riid == IID_IDSLibBaseControls)
        return m_control ? m_control->NonDelegatingQueryInterface(riid, ppv) : E_NOINTERFACE;
    if (riid == IID_IDSLibBaseAudioRenderer)
        return GetInterface(static_cast<IDSLibBaseAudioRenderer*>(this), ppv);
    if (riid == IID_IDSLibBaseVideoRenderer)
        return GetInterface(static_cast<IDSLibBaseVideoRenderer*>(this), ppv);
    return E_NOINTERFACE;
}

// The operation gets the lock itself because EndWorker leaves it for a while, so another control
// call can run in the middle of an operation. The entered segment is announced after the block:
// the mutex is not recursive, and a callback that called Play or Seek under it would deadlock.
template <class Operation>
HRESULT CDSLibBatchPlayer::Control(Operation operation)
{
    Entered entered;
    HRESULT hr;
    {
        Lock lock(m_controlMutex);
        hr = operation(lock, entered);
    }
    Announce(entered);
    return hr;
}

// Depends on the segment alone, not on the operation's result: when ResumeLocked has set the
// segment and Run then fails, the callback is still told.
void CDSLibBatchPlayer::Announce(const Entered& entered)
{
    if (entered)
        m_segments->NotifySegment(*entered);
}

HRESULT CDSLibBatchPlayer::Play()
{
    return Control([this](Lock& lock, Entered& entered) { return PlayLocked(lock, entered); });
}

HRESULT CDSLibBatchPlayer::Stop()
{
    return Control([this](Lock& lock, Entered&) { return StopLocked(lock); });
}

HRESULT CDSLibBatchPlayer::Pause()
{
    return Control([this](Lock&, Entered&) { return PauseLocked(); });
}

HRESULT CDSLibBatchPlayer::Seek(LONGLONG position)
{
    return Control([this, position](Lock& lock, Entered& entered) { return SeekLocked(lock, position, entered); });
}

HRESULT CDSLibBatchPlayer::GetPosition(LONGLONG* position)
{
    return Control([this, position](Lock&, Entered&) { return GetPositionLocked(position); });
}

HRESULT CDSLibBatchPlayer::PlayLocked(Lock& lock, Entered& entered)
{
    if (!m_player || !m_controls)
        return E_POINTER;
    // Playing on from the last seek or pause would jump back.
    if (m_state == kPlaying && IsThreadRunning())
        return S_FALSE;
    // A worker that gave up on a paused or stopped graph is ended first.
    EndWorker(lock);
    // The graph must run before the worker starts, because the worker takes a failed wait as a
    // graph that does not run and gives up after a few rounds.
    const HRESULT hr = ResumeLocked(entered);
    if (FAILED(hr))
        return hr;
    if (!StartWorker())
        return E_FAIL;
    m_state = kPlaying;
    m_segments->SetPlayState(kPlaying);
    return S_OK;
}

// Succeeds without a player or controls too. Both positions go back to zero, so the next Play
// starts at the beginning of the timeline.
HRESULT CDSLibBatchPlayer::StopLocked(Lock& lock)
{
    StopControlsAndWorker(lock);
    m_lastPosition = 0;
    m_timelinePosition = 0;
    m_state = kStopped;
    m_segments->SetCurrentSegment(0);
    m_segments->SetPlayState(kStopped);
    return S_OK;
}

HRESULT CDSLibBatchPlayer::PauseLocked()
{
    if (!m_controls)
        return E_POINTER;
    // A segment end may already be waiting for the player's thread. Without this the next segment
    // would be opened and run right after the pause.
    CancelAdvance();
    LONGLONG position = 0;
    if (FAILED(m_controls->GetCurrentPosition(&position)))
        return S_FALSE;
    // The file position is turned into a timeline position, from which the next Play resumes. If
    // the mapping fails the former timeline position stays, and the pause goes on.
    LONGLONG global = 0;
    if (SUCCEEDED(m_segments->LocalToGlobal(m_segments->GetCurrentSegmentIndex(), position, &global)))
        m_timelinePosition = global;
    const HRESULT hr = m_controls->Pause();
    if (FAILED(hr))
        return hr;
    m_state = kPaused;
    m_segments->SetPlayState(kPaused);
    return S_OK;
}

// Finds the segment of the position, then takes one of two ways: a stopped graph in the current
// segment is resumed and paused at once, anything else goes through OpenSegmentLocked. A graph
// that was running runs on with a new worker; otherwise it ends paused.
HRESULT CDSLibBatchPlayer::SeekLocked(Lock& lock, LONGLONG position, Entered& entered)
{
    if (!m_controls)
        return E_POINTER;
    CancelAdvance();
    OAFilterState graphState = State_Stopped;
    HRESULT hr = m_controls->GetState(&graphState);
    if (FAILED(hr))
        return hr;
    int index = 0;
    hr = m_segments->GlobalToLocal(position, &index, nullptr);
    if (FAILED(hr))
        return hr;
    // Stored once the mapping has succeeded, so a position outside the list leaves the old one in
    // force. ResumeLocked and OpenSegmentLocked read the target from here and work out the file
    // position again.
    m_timelinePosition = position;

    const bool sameSegment = index == m_segments->GetCurrentSegmentIndex();
    if (sameSegment && graphState == State_Stopped) {
        hr = ResumeLocked(entered);
        if (FAILED(hr))
            return hr;
        hr = m_controls->Pause();
        m_state = kPaused;
        return hr;
    }

    // A running or paused graph is stopped for the seek, also inside the
    // segment: a seek on a moving graph makes Wine's splitters hang at the
    // next stop.
    DSLibWaitCursor wait;
    if (graphState == State_Paused || graphState == State_Running)
        StopControlsAndWorker(lock);
    // With an index given, OpenSegmentLocked sets the positions but does not run the graph, and
    // leaves the state at stopped. The code below picks pause or run from the graph state read
    // before the stop.
    hr = OpenSegmentLocked(&index, entered);
    if (FAILED(hr))
        return hr;
    // Playback did not leave the segment, so the callback is not told of a new one.
    if (sameSegment)
        entered.reset();
    if (graphState != State_Running) {
        hr = m_controls->Pause();
        if (SUCCEEDED(hr))
            m_state = kPaused;
        return hr;
    }
    hr = m_controls->Run();
    if (FAILED(hr)) {
        m_state = kStopped;
        return hr;
    }
    if (!StartWorker())
        return E_FAIL;
    m_state = kPlaying;
    return S_OK;
}

// Each successful reading is kept in m_lastPosition, which is what callers get once playback is
// paused or stopped. When the controls give no position, the result is S_FALSE and the caller's
// variable is not written.
HRESULT CDSLibBatchPlayer::GetPositionLocked(LONGLONG* position)
{
    if (position == nullptr)
        return E_POINTER;
    if (m_state != kPlaying || !m_controls) {
        *position = m_lastPosition;
        return S_FALSE;
    }
    LONGLONG local = 0;
    if (FAILED(m_controls->GetCurrentPosition(&local)))
        return S_FALSE;
    LONGLONG global = 0;
    const HRESULT hr = m_segments->LocalToGlobal(m_segments->GetCurrentSegmentIndex(), local, &global);
    if (FAILED(hr))
        return hr;
    m_lastPosition = global;
    *position = global;
    return hr;
}

// Begin and end are positions in the file, not on the timeline: they go to SetPositions as they
// are. No name is asked for, so there is no string to free.
HRESULT CDSLibBatchPlayer::SegmentSpan(int index, LONGLONG* begin, LONGLONG* end)
{
    return m_segments->GetSegment(index, begin, end, nullptr);
}

// Returns early when the file is already open, without touching reopened, so the caller must set
// that to false beforehand. The full screen is left just when a file is really about to change.
HRESULT CDSLibBatchPlayer::OpenFileOf(int index, bool leaveFullScreen, bool* reopened)
{
    BYTE open = 0;
    HRESULT hr = m_segments->IsFileOpen(index, &open);
    if (FAILED(hr) || open)
        return hr;
    LONGLONG begin = 0, end = 0;
    LPWSTR name = nullptr;
    hr = m_segments->GetSegment(index, &begin, &end, &name);
    if (FAILED(hr))
        return hr;
    // Owns the returned name, so that it is freed on each way out below.
    const KorCoTaskString owned(name);
    // A name under two characters.
    if (name == nullptr)
        return -1;
    if (leaveFullScreen)
        m_player->SetFullScreen(FALSE, nullptr);
    hr = m_player->SetFileName(name, nullptr);
    if (FAILED(hr)) {
        // The file played so far is closed too.
        m_segments->ClearFileOpen();
        return hr;
    }
    if (reopened != nullptr)
        *reopened = true;
    return m_segments->MarkFileOpen(index);
}

// A null index means the next segment: with three segments and current index 1 the target is 2;
// from 2 the target would be 3, which is not below the count, so the call fails with E_FAIL. That
// failure is how the worker learns that the list is at its end.
HRESULT CDSLibBatchPlayer::OpenSegmentLocked(const int* index, Entered& entered)
{
    m_state = kStopped;
    BOOL fullScreen = FALSE;
    const bool wasFullScreen = SUCCEEDED(m_player->GetFullScreen(&fullScreen)) && fullScreen;
    const int target = index != nullptr ? *index : m_segments->GetCurrentSegmentIndex() + 1;
    int count = 0;
    HRESULT hr = m_segments->GetCount(&count);
    if (FAILED(hr))
        return hr;
    if (target < 0 || target >= count)
        return E_FAIL;
    bool reopened = false;
    hr = OpenFileOf(target, wasFullScreen, &reopened);
    if (FAILED(hr))
        return hr;
    LONGLONG begin = 0, end = 0;
    hr = SegmentSpan(target, &begin, &end);
    if (FAILED(hr))
        return hr;
    int mapped = -1;
    LONGLONG local = 0;
    // After a seek the timeline position lies in the target, and its file position is used. When
    // playback moves on from segment 0 to 1, the position still maps to 0, so segment 1 starts at
    // its begin.
    const bool inside = SUCCEEDED(m_segments->GlobalToLocal(m_timelinePosition, &mapped, &local)) && mapped == target;
    hr = m_controls->SetPositions(inside ? local : begin, end);
    if (FAILED(hr))
        return hr;
    m_segments->SetCurrentSegment(target);
    entered = target;
    if (index != nullptr)
        return S_OK;
    if (SUCCEEDED(m_controls->Run())) {
        m_state = kPlaying;
        // OpenFileOf left the full screen only if it opened another file; if the file stayed the
        // same, the window is still full screen.
        if (wasFullScreen && reopened)
            m_player->SetFullScreen(TRUE, nullptr);
    }
    return S_OK;
}

// Differs from OpenSegmentLocked in that it takes the segment from the timeline position and runs
// the graph itself. The state is stopped until Run succeeds, so each early return leaves it so.
HRESULT CDSLibBatchPlayer::ResumeLocked(Entered& entered)
{
    m_state = kStopped;
    int index = 0;
    LONGLONG local = 0;
    HRESULT hr = m_segments->GlobalToLocal(m_timelinePosition, &index, &local);
    if (FAILED(hr))
        return hr;
    LONGLONG begin = 0, end = 0;
    hr = SegmentSpan(index, &begin, &end);
    if (FAILED(hr))
        return hr;
    hr = OpenFileOf(index, false, nullptr);
    if (FAILED(hr))
        return hr;
    // Positions are set on a stopped graph (see SeekLocked).
    m_controls->Stop();
    hr = m_controls->SetPositions(local, end);
    if (FAILED(hr))
        return hr;
    m_controls->Pause();
    m_segments->SetCurrentSegment(index);
    // Set before Run, so the segment is announced even if Run fails.
    entered = index;
    hr = m_controls->Run();
    m_state = SUCCEEDED(hr) ? kPlaying : kStopped;
    return hr;
}

// The lock must be left for the join, because the worker takes it in AskForNextSegment and at the
// end of Run. m_joining keeps a second caller waiting meanwhile, so that two threads do not join
// the same worker. The notification wakes a worker that waits for the next segment to be opened.
void CDSLibBatchPlayer::EndWorker(Lock& lock)
{
    m_changed.wait(lock, [this] { return !m_joining; });
    if (!IsThreadRunning())
        return;
    m_stopRequested = true;
    m_stopWait = true;
    m_changed.notify_all();
    m_joining = true;
    lock.unlock();
    JoinThread();
    lock.lock();
    m_joining = false;
    m_stopRequested = false;
    m_changed.notify_all();
}

// The graph is stopped before the join, so the worker is not waiting on a graph that still plays.
void CDSLibBatchPlayer::StopControlsAndWorker(Lock& lock)
{
    if (m_controls) {
        m_controls->Stop();
        m_controls->SetStopFlag();
    }
    EndWorker(lock);
}

// Clears what an earlier worker left behind before the new thread can read it; a leftover stop
// flag would end it at once. Call it under the control lock, after the old worker has ended.
bool CDSLibBatchPlayer::StartWorker()
{
    m_stopRequested = false;
    m_stopWait = false;
    m_advance = Advance::kNone;
    return StartThread() == 1;
}

// Acts on a pending request alone: once OnSegmentEnded has answered, the next segment is already
// open and there is nothing to call off.
void CDSLibBatchPlayer::CancelAdvance()
{
    if (m_advance == Advance::kPending) {
        m_advance = Advance::kCancelled;
        m_changed.notify_all();
    }
}

// Waits without the control lock, so control calls are not held up. Each failed wait ends a round,
// and the worker gives up after as many failed rounds in a row as there are segments. A segment
// end sets round to -1, so with three segments rounds 0, 1 and 2 must all fail before the loop
// ends.
HRESULT CDSLibBatchPlayer::Run()
{
    if (!m_player || !m_controls)
        return E_POINTER;
    int count = 0;
    HRESULT hr = m_segments->GetCount(&count);
    if (FAILED(hr))
        return hr;
    for (int round = 0; round < count && !m_stopRequested; ++round) {
        Sleep(0);
        m_stopWait = false;
        while (!m_stopWait && !m_stopRequested) {
            LONG code = -1;
            hr = m_controls->WaitForCompletion(&code, kWaitSliceMs);
            // The time slice ran out with the graph still playing; going round again checks the
            // stop flags.
            if (hr == E_ABORT)
                continue;
            if (FAILED(hr)) {
                // The graph does not run.
                m_stopWait = true;
            } else if (code == EC_COMPLETE) {
                // S_FALSE, for a cancelled request, counts as success here and the wait goes on.
                // The failure at the end of the list ends the worker; OnSegmentEnded has stopped
                // the graph by then.
                hr = AskForNextSegment();
                if (FAILED(hr))
                    return hr;
                round = -1;
            } else if (code == EC_USERABORT) {
                return -2;
            } else if (code == EC_ERRORABORT) {
                return -3;
            }
        }
    }
    // EndWorker sets the stop flag under this lock, so the flag and the state are read together
    // and no control call can change them before the graph is stopped.
    Lock lock(m_controlMutex);
    // A stop stops the graph itself; a paused graph stays paused.
    if (!m_stopRequested && m_state != kPaused)
        m_controls->Stop();
    return S_OK;
}

HRESULT CDSLibBatchPlayer::AskForNextSegment()
{
    Lock lock(m_controlMutex);
    if (m_stopRequested)
        return S_FALSE;
    // The number travels in the message. If request 4 was cancelled and 5 is pending, a late
    // message 4 does not match and is dropped.
    const unsigned request = ++m_advanceRequest;
    m_advance = Advance::kPending;
    if (!m_threadWindow.Post(request)) {
        m_advance = Advance::kNone;
        return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
    }
    // The handler needs the lock that is held here until the wait begins, so its answer cannot be
    // missed. Stop and cancel end the wait as well, which matters when the player's thread is
    // itself in a control call and cannot handle the message.
    m_changed.wait(lock, [this] { return m_stopRequested || m_advance != Advance::kPending; });
    const Advance outcome = m_advance;
    m_advance = Advance::kNone;
    if (m_stopRequested || outcome == Advance::kCancelled)
        return S_FALSE;
    return m_advanceResult;
}

// Runs from the message loop, perhaps long after the post, so the request is checked again under
// the lock. The result is stored before the state becomes done and the worker is woken.
void CDSLibBatchPlayer::OnSegmentEnded(unsigned request)
{
    Entered entered;
    {
        Lock lock(m_controlMutex);
        if (m_advance != Advance::kPending || request != m_advanceRequest || m_stopRequested)
            return;
        m_controls->Stop();
        m_advanceResult = OpenSegmentLocked(nullptr, entered);
        m_advance = Advance::kDone;
        m_changed.notify_all();
    }
    Announce(entered);
}

// Takes the interface lock, not the control lock, so these calls do not wait for a running Play,
// Stop or Seek. It expands to a declaration and a return, so it has to be the whole body of a
// function. A missing target gives E_POINTER.
#define DSLIB_FORWARD(target, call)                                                                                    \
    CAutoLock lock(m_interfaceLock);                                                                                   \
    return target ? target->call : E_POINTER

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::AddSegment(const LONGLONG* begin, const LONGLONG* end, LPCWSTR file,
                                                        const LONGLONG* fileDuration)
{
    DSLIB_FORWARD(m_segments, AddSegment(begin, end, file, fileDuration));
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::Clear()
{
    CAutoLock lock(m_interfaceLock);
    if (!m_segments)
        return E_POINTER;
    // The list is emptied first; if that fails, the file stays open. Success codes of the closing
    // are turned into S_OK.
    HRESULT hr = m_segments->Clear();
    if (FAILED(hr) || !m_player)
        return hr;
    hr = m_player->SetFileName(nullptr, nullptr);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::GetCount(int* count)
{
    DSLIB_FORWARD(m_segments, GetCount(count));
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::GetSegment(int index, LONGLONG* begin, LONGLONG* end, LPWSTR* file)
{
    DSLIB_FORWARD(m_segments, GetSegment(index, begin, end, file));
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::GetSegmentMediaInfo(int index, DSLibVideoStreamInfo* video,
                                                                 DSLibAudioStreamInfo* audio)
{
    DSLIB_FORWARD(m_segments, GetSegmentMediaInfo(index, video, audio));
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::GetTotalDuration(LONGLONG* duration)
{
    DSLIB_FORWARD(m_segments, GetTotalDuration(duration));
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::GetCurrentSegment(int* segment)
{
    DSLIB_FORWARD(m_segments, GetCurrentSegment(segment));
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::SetCallback(DSLibSegmentCallback callback, LONG_PTR user)
{
    DSLIB_FORWARD(m_segments, SetCallback(callback, user));
}

// Answered by the segments control, unlike GetPosition, which goes through the control lock and
// gives a timeline position.
HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::GetCurrentPosition(int* segment, LONGLONG* filePosition,
                                                                LONGLONG* segmentPosition)
{
    DSLIB_FORWARD(m_segments, GetCurrentPosition(segment, filePosition, segmentPosition));
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::GetRendererClassId(GUID* clsid)
{
    DSLIB_FORWARD(m_player, GetRendererClassId(clsid));
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::CreateVideoWindow(HWND owner, LONG style, LONG left, LONG top, LONG width,
                                                               LONG height)
{
    DSLIB_FORWARD(m_player, CreateVideoWindow(owner, style, left, top, width, height));
}

// Acts on the universal player's window directly. OpenSegmentLocked asks that same player for the
// setting when it moves to another segment, so a change made here is seen there.
HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::SetFullScreen(BOOL on, HWND drain)
{
    DSLIB_FORWARD(m_player, SetFullScreen(on, drain));
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::GetFullScreen(BOOL* on)
{
    DSLIB_FORWARD(m_player, GetFullScreen(on));
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::GetVideoWindow(HWND* window)
{
    DSLIB_FORWARD(m_player, GetVideoWindow(window));
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::GetCurrentImage(LONG* size, LONG* buffer)
{
    DSLIB_FORWARD(m_player, GetCurrentImage(size, buffer));
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::GetVolume(LONG* volume)
{
    DSLIB_FORWARD(m_player, GetVolume(volume));
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::SetVolume(LONG volume)
{
    DSLIB_FORWARD(m_player, SetVolume(volume));
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::GetBalance(LONG* balance)
{
    DSLIB_FORWARD(m_player, GetBalance(balance));
}

HRESULT STDMETHODCALLTYPE CDSLibBatchPlayer::SetBalance(LONG balance)
{
    DSLIB_FORWARD(m_player, SetBalance(balance));
}
