/*
 * Drives playback through one engine at a time, for files or for a disc. A source is either opened
 * at once or, with openOnPlay, only remembered and opened by the next Play. Play, Pause and Stop
 * command the engine first and change the state after it succeeded; the poll timer runs while
 * playing, follows the position and notices the end. Stream switches and markers work on the
 * engine's current place, and the owner hears of changes through one notification callback.
 */
#include "DSGPlayerLogic.h"

#include "DSGPlayerTexts.h"
#include "DSGPlayerTrace.h"

#include <DSLibSourceKind.h>
#include <KorAppHelpers.h>
#include <KorTime.h>

#include <algorithm>

CDSGPlayerLogic::CDSGPlayerLogic()
{
    // The collection hands this pointer back to the static handler. The class cannot be copied, so
    // the address holds for the object's whole life.
    buttons.SetCallback(&CDSGPlayerLogic::OnButtonEvent, reinterpret_cast<DWORD_PTR>(this));
}

CDSGPlayerLogic::~CDSGPlayerLogic()
{
    // The derived window part is already destroyed here, so this path must not call the pure
    // virtual window functions.
    ReleaseEngines();
}

void CDSGPlayerLogic::ReleaseEngines()
{
    // 1 means that no volume was read yet. The first volume has to go back before the engines are
    // deleted, as the renderer is reached through them.
    if (initialVolume != 1) {
        if (IDSLibBaseAudioRenderer* audio = AudioRenderer())
            audio->SetVolume(initialVolume);
    }
    buttons.RemoveAll();
    discEngine.reset();
    fileEngine.reset();
}

IDSLibBaseAudioRenderer* CDSGPlayerLogic::AudioRenderer() const
{
    if (fileEngine)
        return fileEngine->AudioRenderer();
    return discEngine ? discEngine->AudioRenderer() : nullptr;
}

IDSLibBaseVideoRenderer* CDSGPlayerLogic::VideoRenderer() const
{
    if (fileEngine)
        return fileEngine->VideoRenderer();
    return discEngine ? discEngine->VideoRenderer() : nullptr;
}

const DSLibVideoStreamInfo* CDSGPlayerLogic::VideoInfo() const
{
    // The pointer leads into the engine's record and must not be kept after the engine is
    // replaced.
    if (fileEngine)
        return &fileEngine->VideoInfo();
    return discEngine ? &discEngine->VideoInfo() : nullptr;
}

double CDSGPlayerLogic::FrameRate() const
{
    const DSLibVideoStreamInfo* info = VideoInfo();
    return info != nullptr && info->size != 0 ? info->frameRate : 0.0;
}

// The stored proportions win over the pixel size: 720 x 576 marked 16:9 gives 16:9. Without them
// the pixel size counts, with a negative height, as in a top-down bitmap, made positive. With no
// usable record the answer is 4:3.
Gdiplus::Size CDSGPlayerLogic::PictureAspect() const
{
    const DSLibVideoStreamInfo* info = VideoInfo();
    if (info == nullptr || info->size == 0)
        return Gdiplus::Size(4, 3);
    if (info->aspectX != 0 && info->aspectY != 0)
        return Gdiplus::Size(static_cast<INT>(info->aspectX), static_cast<INT>(info->aspectY));
    const INT height = info->height < 0 ? -info->height : info->height;
    if (info->width > 0 && height > 0)
        return Gdiplus::Size(info->width, height);
    return Gdiplus::Size(4, 3);
}

HRESULT CDSGPlayerLogic::SetAppearance(const DSGPlayerAppearance& look)
{
    appearance = look;
    RebuildButtons();
    Refresh(false);
    return S_OK;
}

HRESULT CDSGPlayerLogic::SetTitleText(const CString& text, bool update)
{
    titleText = text;
    Refresh(update);
    return S_OK;
}

void CDSGPlayerLogic::Refresh(bool update)
{
    if (!HasWindow())
        return;
    Layout();
    Repaint(update);
}

HRESULT CDSGPlayerLogic::OpenFile(CString path)
{
    // Play takes -1 to mean that the remembered path is a file. A value left from a disc would
    // make it open this path as a disc.
    pendingTitleChapter = -1;
    opened = false;
    pendingPath.Empty();
    SetTitleText(path, false);
    // The old source is emptied but its engine stays until Play opens the new one. The state is
    // written here because Stop changes nothing without an engine, and Play opens a remembered
    // source only from Stopped; an empty path therefore gives NoFile.
    if (openOnPlay) {
        Stop();
        duration = 0;
        pendingPath = path;
        state = path.IsEmpty() ? NoFile : Stopped;
        segments.clear();
        if (discEngine) {
            const HRESULT hr = discEngine->Open(nullptr);
            if (FAILED(hr))
                DSG_TRACE(hr);
        } else if (fileEngine) {
            const HRESULT hr = fileEngine->Segments()->Clear();
            if (FAILED(hr))
                DSG_TRACE(hr);
        }
        return S_OK;
    }
    std::vector<DSGPlayerSegment> list;
    // Unset times stand for the whole file; OpenSegments replaces them with real ones.
    if (!path.IsEmpty())
        list.push_back({path, KOR_REFTIME_NOT_SET, KOR_REFTIME_NOT_SET});
    DSG_RETURN_IF_FAILED(OpenSegments(list));
    return S_OK;
}

HRESULT CDSGPlayerLogic::OpenSegments(std::vector<DSGPlayerSegment> list)
{
    // The disc engine goes before a file engine is created, so both are never connected to the
    // video window together. An existing file engine is used again.
    discEngine.reset();
    SetPollTimer(false);
    if (!list.empty()) {
        if (!fileEngine) {
            fileEngine = CreateFileEngine(VideoWindow(), layout.picture);
            if (!fileEngine)
                return DSG_TRACE(E_OUTOFMEMORY);
        }
        // A new engine has no timeline yet, so its position cannot be set: Stop reports that itself.
        Stop();
        IDSLibSegmentsContols* segmentList = fileEngine->Segments();
        DSG_RETURN_IF_FAILED(segmentList->Clear());
        for (size_t i = 0; i < list.size(); ++i) {
            DSGPlayerSegment& entry = list[i];
            const bool hasStart = KorRefTimeIsSet(entry.start) != FALSE;
            const bool hasStop = KorRefTimeIsSet(entry.stop) != FALSE;
            const std::wstring wide = DSGWide(entry.path);
            // A missing bound is passed as null, which leaves it to the engine. Its stop time is
            // then read back, so that the list ends up with real times. The index i fits both
            // lists because the engine's was cleared just before.
            DSG_RETURN_IF_FAILED(segmentList->AddSegment(hasStart ? &entry.start : nullptr,
                                                         hasStop ? &entry.stop : nullptr, wide.c_str(), nullptr));
            if (!hasStart)
                entry.start = 0;
            if (!hasStop) {
                LONGLONG begin = 0;
                DSG_RETURN_IF_FAILED(segmentList->GetSegment(static_cast<int>(i), &begin, &entry.stop, nullptr));
            }
        }
        DSG_RETURN_IF_FAILED(fileEngine->Controls()->SetPosition(0));
        // FrameRate and PictureAspect read this record; until it is loaded they answer 0 and 4:3.
        // The first segment's record is taken for the whole list at opening.
        DSG_RETURN_IF_FAILED(fileEngine->LoadSegmentInfo(0));
        DSG_RETURN_IF_FAILED(segmentList->GetTotalDuration(&duration));
        AdoptRenderers();
    } else {
        // An empty list keeps the file engine for the next opening. Stop sets Stopped, so NoFile
        // has to be set after it.
        Stop();
        if (fileEngine)
            DSG_RETURN_IF_FAILED(fileEngine->Segments()->Clear());
        duration = 0;
        position = 0;
        // No source: nothing to play.
        SetState(NoFile);
    }
    // Moved only after every engine call succeeded; an early return leaves the former list in
    // place.
    segments = std::move(list);
    ResetMarkers();
    Refresh(false);
    return S_OK;
}

void CDSGPlayerLogic::AdoptRenderers()
{
    // A source without sound or picture has renderers that answer nothing:
    // the source still plays, so these are not failures of the opening.
    if (IDSLibBaseAudioRenderer* audio = AudioRenderer()) {
        // Read from the first source that answers. Later sources keep the volume in use, which
        // ApplyVolume sends at Play, while initialVolume stays the value to give back.
        if (initialVolume == 1) {
            LONG current = 0;
            const HRESULT hr = audio->GetVolume(&current);
            if (SUCCEEDED(hr)) {
                initialVolume = current;
                volume = current;
            } else {
                DSG_TRACE(hr);
            }
        }
    }
    if (IDSLibBaseVideoRenderer* video = VideoRenderer()) {
        const HRESULT hr = video->SetFullScreen(FALSE, PlayerWindow());
        if (FAILED(hr))
            DSG_TRACE(hr);
    }
}

void CDSGPlayerLogic::ResetMarkers()
{
    startMarker = 0;
    // The duration of the new source must be known by now, so callers read it first.
    endMarker = duration;
}

HRESULT CDSGPlayerLogic::OpenDisc(CString path, int title, int chapter, int audioId, int subpictureId)
{
    // These store the ids for OpenDiscNow, and also switch a disc that is still open. Without one
    // they return E_POINTER, which is expected here and ignored.
    SelectAudioStream(audioId);
    SelectSubpictureStream(subpictureId);
    // Title 2 and chapter 3 give 0x00020003. Chapter -1 becomes 0xFFFF, so the whole title 2 is
    // 0x0002FFFF. The unsigned casts keep the shift and the mask defined for -1.
    const LONG packed = static_cast<LONG>((static_cast<ULONG>(title) << 16) | (static_cast<ULONG>(chapter) & 0xFFFF));
    if (openOnPlay) {
        opened = false;
        Stop();
        pendingPath = path;
        duration = 0;
        pendingTitleChapter = packed;
        state = Stopped;
        SetTitleText(DSGDiscCaption(packed, IsEqualGUID(discKind, DSLibSourceKindAudioCd) != FALSE), false);
        return S_OK;
    }
    DSG_RETURN_IF_FAILED(OpenDiscNow(path, packed));
    return S_OK;
}

HRESULT CDSGPlayerLogic::OpenDiscNow(const CString& path, LONG packed)
{
    // Both engines go first, so the new one finds the video window free even when the same disc is
    // opened again.
    discEngine.reset();
    fileEngine.reset();
    SetPollTimer(false);
    if (path.IsEmpty()) {
        Stop();
        duration = 0;
        position = 0;
        SetTitleText("", true);
        titleChapter = -1;
        SetState(NoFile);
        return DSG_TRACE(E_FAIL);
    }
    // Painted at once because the calls below keep this thread busy; a later repaint would already
    // show the disc's caption.
    SetTitleText(LoadModuleString(IDS_PLAYER_LOADING), true);
    discEngine = CreateDiscEngine();
    if (!discEngine)
        return DSG_TRACE(E_OUTOFMEMORY);
    const std::wstring wide = DSGWide(path);
    DSG_RETURN_IF_FAILED(discEngine->Open(wide.c_str()));
    const POINT origin = {0, 0};
    const SIZE size = {layout.picture.Width, layout.picture.Height};
    DSG_RETURN_IF_FAILED(discEngine->ConnectRenderers(VideoWindow(), origin, size));
    // An audio CD has no picture: its empty record gives the 4:3 area.
    HRESULT hr = discEngine->LoadVideoInfo();
    if (FAILED(hr))
        DSG_TRACE(hr);
    Stop();
    SetTitleText(DSGDiscCaption(packed, IsEqualGUID(discKind, DSLibSourceKindAudioCd) != FALSE), false);

    titleChapter = packed;
    // The mask removes the sign bits that the shift brings in: a title of 0xFFFF shifts to -1 and
    // becomes 0xFFFF again. That value skips the navigation altogether, while a chapter of 0xFFFF
    // skips just the chapter.
    const LONG title = (packed >> 16) & 0xFFFF;
    const LONG chapter = packed & 0xFFFF;
    if (title != 0xFFFF) {
        IDvdPlusControls2* navigation = discEngine->Navigation();
        if (navigation == nullptr)
            return DSG_TRACE(E_NOINTERFACE);
        DSG_RETURN_IF_FAILED(navigation->SelectTitle(title));
        if (chapter != 0xFFFF)
            DSG_RETURN_IF_FAILED(navigation->SelectChapter(title, chapter));
        DSG_RETURN_IF_FAILED(navigation->Apply());
    }
    // An id of -1 keeps the source's own choice. After the Stop above nothing is playing, so these
    // calls switch without seeking or starting playback.
    if (audioStreamId != -1)
        SelectAudioStream(audioStreamId);
    if (subpictureStreamId != -1)
        SelectSubpictureStream(subpictureStreamId);

    // A disc opens at its start: a graph that cannot seek is no failure here.
    hr = discEngine->SetPosition(0);
    if (FAILED(hr))
        DSG_TRACE(hr);
    // Read again because the title and the streams have been selected since the first time.
    hr = discEngine->LoadVideoInfo();
    if (FAILED(hr))
        DSG_TRACE(hr);
    // Pauses the engine directly and not through Pause, so the player's state stays Stopped until
    // Play.
    DSG_RETURN_IF_FAILED(discEngine->Pause());
    DSG_RETURN_IF_FAILED(discEngine->GetPosition(nullptr, &duration));
    AdoptRenderers();
    segments.clear();
    ResetMarkers();
    Refresh(false);
    return S_OK;
}

HRESULT CDSGPlayerLogic::ReopenDisc()
{
    if (pendingPath.IsEmpty())
        return DSG_TRACE(E_FAIL);
    DSG_RETURN_IF_FAILED(OpenDiscNow(pendingPath, pendingTitleChapter));
    // Set after success, so that a failed opening is tried again at the next Play.
    opened = true;
    return S_OK;
}

HRESULT CDSGPlayerLogic::DiscStreamSelector(ISourceStreamSelector** selector) const
{
    // Not traced, as choosing a stream before a disc is open is normal: the id is kept for later.
    if (!discEngine)
        return E_POINTER;
    *selector = discEngine->StreamSelector();
    return *selector != nullptr ? S_OK : DSG_TRACE(E_NOINTERFACE);
}

HRESULT CDSGPlayerLogic::AudioStreamIndex(ISourceStreamSelector* selector, int streamId, int* index)
{
    *index = 0;
    int count = 0;
    DSG_RETURN_IF_FAILED(selector->GetAudioStreamCount(&count));
    if (count == 0)
        return S_FALSE;
    for (int i = 0; i < count; ++i) {
        bool enabled = false;
        DvdSourceAudioStreamInfo info = {};
        // The record is cleared and its size set anew for each stream, so nothing is left from the
        // one before. With the ids 128, 129 and 130, asking for 129 gives 1, and asking for 200
        // leaves the preset 0.
        info.size = sizeof(info);
        DSG_RETURN_IF_FAILED(selector->GetAudioStreamInfo(i, &enabled, &info));
        if (info.streamId == streamId) {
            *index = i;
            break;
        }
    }
    return S_OK;
}

// Needs a disc engine; the callers make sure of it by getting the selector first. The place is
// read before the switch, since the switch may lose it. Going on through Play or Pause also
// restores the timer and the state.
template <class Switch>
HRESULT CDSGPlayerLogic::SwitchKeepingPlace(Switch select)
{
    const int was = state;
    const bool running = was == Playing || was == Paused;
    LONGLONG remembered = 0;
    if (running)
        DSG_RETURN_IF_FAILED(discEngine->GetPosition(&remembered, nullptr));
    // The source may refuse while it cannot switch: not an error.
    if (SUCCEEDED(select()) && running) {
        SeekTo(remembered);
        if (was == Paused)
            Pause();
        else
            Play();
    }
    return S_OK;
}

HRESULT CDSGPlayerLogic::SelectAudioStream(int streamId)
{
    audioStreamId = streamId;
    ISourceStreamSelector* selector = nullptr;
    int index = 0;
    HRESULT hr = DiscStreamSelector(&selector);
    if (hr == S_OK)
        hr = AudioStreamIndex(selector, streamId, &index);
    // S_FALSE means a disc without sound: there is nothing to switch, which counts as success.
    if (hr != S_OK)
        return FAILED(hr) ? hr : S_OK;
    return SwitchKeepingPlace([&] { return selector->SelectAudioStream(index); });
}

HRESULT CDSGPlayerLogic::SelectSubpictureStream(int streamId)
{
    subpictureStreamId = streamId;
    ISourceStreamSelector* selector = nullptr;
    const HRESULT hr = DiscStreamSelector(&selector);
    if (FAILED(hr))
        return hr;
    return SwitchKeepingPlace([&] { return selector->SelectSubpictureStreamById(streamId); });
}

HRESULT CDSGPlayerLogic::GetTitleChapter(int* title, int* chapter) const
{
    if (title == nullptr || chapter == nullptr)
        return E_POINTER;
    // Opening a file deletes the disc engine but leaves titleChapter as it was, so both have to be
    // tested.
    if (!discEngine || titleChapter == -1) {
        *title = -1;
        *chapter = -1;
        return S_FALSE;
    }
    *title = static_cast<int>((static_cast<ULONG>(titleChapter) >> 16) & 0xFFFF);
    *chapter = static_cast<int>(titleChapter & 0xFFFF);
    return S_OK;
}

HRESULT CDSGPlayerLogic::RunEngine()
{
    if (fileEngine)
        return fileEngine->Controls()->Run();
    return discEngine ? discEngine->Play() : E_POINTER;
}

HRESULT CDSGPlayerLogic::PauseEngine()
{
    if (fileEngine)
        return fileEngine->Controls()->Pause();
    return discEngine ? discEngine->Pause() : E_POINTER;
}

void CDSGPlayerLogic::ApplyVolume()
{
    if (IDSLibBaseAudioRenderer* audio = AudioRenderer()) {
        // Muting leaves volume untouched, so the next call without it restores the old loudness.
        const HRESULT hr = audio->SetVolume(muted ? -10000 : volume);
        if (FAILED(hr))
            DSG_TRACE(hr);
    }
}

// Opens a remembered source if needed, rewinds one that had reached its end, then runs the engine.
// The state, the volume and the timer follow after the engine started, so a refused start leaves
// the state as it was.
HRESULT CDSGPlayerLogic::Play()
{
    // opened keeps a second Play after a Stop from opening the source again.
    if (openOnPlay && state == Stopped && !opened) {
        if (pendingTitleChapter == -1) {
            if (!pendingPath.IsEmpty()) {
                DSG_RETURN_IF_FAILED(OpenSegments({{pendingPath, KOR_REFTIME_NOT_SET, KOR_REFTIME_NOT_SET}}));
                opened = true;
            }
        } else {
            DSG_RETURN_IF_FAILED(ReopenDisc());
        }
    }
    if (!fileEngine && !discEngine)
        return DSG_TRACE(E_POINTER);

    LONGLONG current = 0;
    LONGLONG length = 0;
    if (fileEngine) {
        DSG_RETURN_IF_FAILED(fileEngine->Controls()->GetCurrentPosition(&current));
        DSG_RETURN_IF_FAILED(fileEngine->Controls()->GetDuration(&length));
    } else {
        DSG_RETURN_IF_FAILED(discEngine->GetPosition(&current, &length));
    }
    duration = length;
    // The poll leaves the position at the end when the source ended there;
    // a source at its start needs no seek (some graphs cannot seek).
    if ((current >= length || position >= length) && (current != 0 || position != 0)) {
        // The polled position counts as well as the engine's: with a length of 100, a position of
        // 100 rewinds even if the engine answers 98. A paused source in the middle meets neither
        // test and goes on from there.
        if (fileEngine)
            DSG_RETURN_IF_FAILED(fileEngine->Controls()->SetPosition(0));
        else
            DSG_RETURN_IF_FAILED(discEngine->SetPosition(0));
        position = 0;
    }
    DSG_RETURN_IF_FAILED(RunEngine());
    ApplyVolume();
    SetState(Playing);
    // A disc has no segments and reports 0.
    int segment = 0;
    if (fileEngine) {
        const HRESULT hr = fileEngine->Segments()->GetCurrentSegment(&segment);
        if (FAILED(hr))
            DSG_TRACE(hr);
    }
    NotifySegment(segment);
    // Started after the state is Playing, because the poll ignores ticks in other states.
    SetPollTimer(true);
    return S_OK;
}

HRESULT CDSGPlayerLogic::Pause()
{
    SetPollTimer(false);
    if (!fileEngine && !discEngine)
        return DSG_TRACE(E_POINTER);
    DSG_RETURN_IF_FAILED(PauseEngine());
    SetState(Paused);
    return S_OK;
}

HRESULT CDSGPlayerLogic::Stop()
{
    // Nothing to stop is not an error, so the opening methods can call this without checking for
    // an engine.
    if (!HasWindow() || (!fileEngine && !discEngine))
        return S_FALSE;
    SetPollTimer(false);
    HRESULT hr;
    if (fileEngine) {
        DSG_RETURN_IF_FAILED(fileEngine->Controls()->Stop());
        hr = fileEngine->Controls()->SetPosition(0);
    } else {
        DSG_RETURN_IF_FAILED(discEngine->Stop());
        hr = discEngine->SetPosition(0);
    }
    // An engine without a timeline yet has no position to set.
    if (FAILED(hr))
        DSG_TRACE(hr);
    // The state and position are set before the owner is told, so a handler that asks the player
    // gets the new values.
    position = 0;
    SetState(Stopped);
    NotifyPosition();
    return S_OK;
}

// Moves the engine but not the player's own position, and tells nobody. While playing, the next
// poll catches up.
HRESULT CDSGPlayerLogic::SeekTo(LONGLONG target)
{
    if (fileEngine)
        DSG_RETURN_IF_FAILED(fileEngine->Controls()->SetPosition(target));
    else if (discEngine)
        DSG_RETURN_IF_FAILED(discEngine->SetPosition(target));
    else
        return DSG_TRACE(E_UNEXPECTED);
    return S_OK;
}

// True means that a picture really left full screen; a renderer that was not in it, or refused to
// leave, gives false.
bool CDSGPlayerLogic::LeaveFullScreen()
{
    IDSLibBaseVideoRenderer* renderers[2] = {fileEngine ? fileEngine->VideoRenderer() : nullptr,
                                             discEngine ? discEngine->VideoRenderer() : nullptr};
    for (IDSLibBaseVideoRenderer* video : renderers) {
        if (video == nullptr)
            continue;
        BOOL on = FALSE;
        if (FAILED(video->GetFullScreen(&on)) || !on)
            continue;
        const HRESULT hr = video->SetFullScreen(FALSE, PlayerWindow());
        if (FAILED(hr)) {
            DSG_TRACE(hr);
            return false;
        }
        return true;
    }
    return false;
}

void CDSGPlayerLogic::OnPollTimer()
{
    // A timer message may still be waiting in the queue after the timer was stopped; it must not
    // move the position.
    if (state != Playing)
        return;
    if (fileEngine) {
        LONGLONG current = 0;
        LONGLONG length = 0;
        HRESULT hr = fileEngine->Controls()->GetCurrentPosition(&current);
        if (SUCCEEDED(hr))
            hr = fileEngine->Controls()->GetDuration(&length);
        // The timer keeps running, so a failed reading is simply tried again at the next tick.
        if (FAILED(hr)) {
            DSG_TRACE(hr);
            return;
        }
        // After the last segment the engine stops by itself and keeps
        // answering the position it had at its last poll.
        OAFilterState engineState = State_Running;
        const bool stoppedByItself = SUCCEEDED(fileEngine->Controls()->GetState(&engineState)) &&
                                     engineState == State_Stopped;
        // At the end the position is the end, even when the clock ran past it.
        if (current >= length || stoppedByItself) {
            current = length;
            SetPollTimer(false);
            // Paused and not stopped: Stop would go back to 0, but here the position stays at the
            // end, where the next Play finds it and rewinds.
            PauseEngine();
            SetState(Stopped);
        }
        position = DSGWholeFrames(current, FrameRate());
    } else if (discEngine) {
        LONGLONG current = 0;
        LONGLONG length = 0;
        const HRESULT hr = discEngine->GetPosition(&current, &length);
        if (FAILED(hr)) {
            DSG_TRACE(hr);
            return;
        }
        // Covers a disc that could not tell its duration at opening but can now.
        if (duration == 0)
            duration = length;
        // A graph that cannot tell the duration answers 0: no end to reach.
        if (length > 0 && current >= length) {
            current = length;
            SetPollTimer(false);
            PauseEngine();
            SetState(Stopped);
        }
        position = DSGWholeFrames(current, FrameRate());
    }
    // Also reached on the tick that finds the end, so the owner gets the last position after the
    // state has changed.
    NotifyPosition();
    Refresh(false);
}

HRESULT CDSGPlayerLogic::Send(int code, int value, LONGLONG positionA, LONGLONG positionB)
{
    if (notify == nullptr)
        return S_OK;
    // The record lives on the stack during the call; a receiver has to copy what it wants to keep.
    const DSGPlayerNotification notification = {code, -1, value, positionA, positionB};
    notify(notifyData, &notification);
    return S_OK;
}

HRESULT CDSGPlayerLogic::ReadEnginePosition(int& segment, LONGLONG& inFile, LONGLONG& inSegment)
{
    segment = 0;
    inFile = inSegment = 0;
    if (fileEngine)
        DSG_RETURN_IF_FAILED(fileEngine->Segments()->GetCurrentPosition(&segment, &inFile, &inSegment));
    else if (discEngine) {
        DSG_RETURN_IF_FAILED(discEngine->GetPosition(&inFile, nullptr));
        // A disc has one timeline, so both positions are the same and the segment stays 0.
        inSegment = inFile;
    } else
        return DSG_TRACE(E_UNEXPECTED);
    return S_OK;
}

// A missing engine is an error even when nobody listens. The adjustment changes the two positions
// in place, and if it fails nothing is sent.
template <class Adjust>
HRESULT CDSGPlayerLogic::NotifyPlace(int code, Adjust adjust)
{
    if (!fileEngine && !discEngine)
        return DSG_TRACE(E_UNEXPECTED);
    if (notify == nullptr)
        return S_OK;
    int segment;
    LONGLONG inFile, inSegment;
    DSG_RETURN_IF_FAILED(ReadEnginePosition(segment, inFile, inSegment));
    DSG_RETURN_IF_FAILED(adjust(inFile, inSegment));
    return Send(code, segment, inFile, inSegment);
}

// Sends the place read from the engine just now, not the player's own position, which the poll
// rounds to whole frames.
HRESULT CDSGPlayerLogic::NotifyPosition()
{
    return NotifyPlace(DSG_NOTIFY_POSITION, [](LONGLONG&, LONGLONG&) { return S_OK; });
}

HRESULT CDSGPlayerLogic::NotifyStartMarker(bool reset)
{
    return NotifyPlace(DSG_NOTIFY_START_MARKER, [reset](LONGLONG& inFile, LONGLONG& inSegment) {
        // The segment number stays that of the current place, even when both positions become 0.
        if (reset)
            inFile = inSegment = 0;
        return S_OK;
    });
}

HRESULT CDSGPlayerLogic::NotifyEndMarker(bool toEnd)
{
    return NotifyPlace(DSG_NOTIFY_END_MARKER, [&](LONGLONG& inFile, LONGLONG& inSegment) -> HRESULT {
        if (!toEnd)
            return S_OK;
        // For files only the first position becomes the end of the whole list; the one within the
        // segment stays as read. For a disc both become the duration.
        if (fileEngine)
            return fileEngine->Segments()->GetTotalDuration(&inFile);
        inFile = inSegment = duration;
        return S_OK;
    });
}

// Carries the engine's place, not the two markers; their values are available from GetStartMarker
// and GetEndMarker.
HRESULT CDSGPlayerLogic::NotifyMarkers()
{
    return NotifyPlace(DSG_NOTIFY_BOTH_MARKERS, [](LONGLONG&, LONGLONG&) { return S_OK; });
}

HRESULT CDSGPlayerLogic::NotifySegment(int index)
{
    if (!fileEngine && !discEngine)
        return DSG_TRACE(E_UNEXPECTED);
    // The index travels as the value and both positions are 0.
    return Send(DSG_NOTIFY_SEGMENT_CHANGED, index);
}
