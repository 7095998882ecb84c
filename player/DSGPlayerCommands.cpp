// The preview player's buttons, their commands, the markers, the volume and the mouse.
#include "DSGPlayerLogic.h"

#include "DSGPlayerTrace.h"

#include <KorAppHelpers.h>

#include <algorithm>

using K = PlayerButtonKind;

namespace {

// Whether a state enables a kind's button: 1 enabled, 0 disabled, -1 left as it is.
int EnabledIn(int state, int kind, bool markerMode)
{
    const bool frameStep = kind == K::PreviousFrame || kind == K::NextFrame;
    if (kind != K::Play && kind != K::Pause && kind != K::Stop && !frameStep)
        return -1;
    // While playing, for example, Play is disabled and Pause and Stop are enabled. The frame
    // buttons are disabled too, unless they set markers, in which case they keep their present
    // state.
    switch (state) {
    case Playing:
        if (frameStep)
            return markerMode ? -1 : 0;
        return kind == K::Play ? 0 : 1;
    case Paused:
        return kind == K::Pause ? 0 : 1;
    case Stopped:
        return kind == K::Pause || kind == K::Stop ? 0 : 1;
    default:
        return 1;
    }
}

}  // namespace

// Separators have no button, so they are not counted: in the list Play, Separator, Stop, the Stop
// button has index 1. The result is -1 for an absent kind, and for one whose button was not added
// because RebuildButtons broke off.
int CDSGPlayerLogic::ButtonIndexOf(int kind) const
{
    int index = 0;
    for (int entry : appearance.buttonKinds) {
        if (entry == K::Separator)
            continue;
        if (entry == kind)
            return index < buttons.GetCount() ? index : -1;
        ++index;
    }
    return -1;
}

// The inverse of ButtonIndexOf. Both must skip separators alike, or a click would run another
// button's command.
int CDSGPlayerLogic::KindOfButton(int index) const
{
    int position = 0;
    for (int entry : appearance.buttonKinds) {
        if (entry == K::Separator)
            continue;
        if (position++ == index)
            return entry;
    }
    return K::None;
}

// The state is stored before the notification, so a receiver that asks for it sees the new one. A
// repeated state sends nothing but still sets the buttons and repaints, which freshly built
// buttons need.
void CDSGPlayerLogic::SetState(int newState)
{
    const bool changed = newState != state;
    state = newState;
    if (changed)
        Send(DSG_NOTIFY_STATE_CHANGED, newState);
    for (int kind : {K::Play, K::Pause, K::Stop, K::PreviousFrame, K::NextFrame}) {
        const int index = ButtonIndexOf(kind);
        if (index < 0) {
            DSG_TRACE(E_INVALIDARG);
            continue;
        }
        const int enabled = EnabledIn(newState, kind, appearance.markerMode);
        if (enabled >= 0)
            buttons.EnableButton(enabled != 0, index);
    }
    Refresh(false);
}

void CDSGPlayerLogic::RebuildButtons()
{
    buttons.RemoveAll();
    auto& kinds = appearance.buttonKinds;
    auto& tips = appearance.toolTipIds;
    // Tips and kinds share one index, separators included. Added entries are 0, which stands for
    // no tip.
    tips.resize(kinds.size(), 0);
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int kind = kinds[i];
        if (tips[i] != 0)
            RemoveTool(tips[i]);
        if (kind == K::Separator)
            continue;
        if (kind == K::PreviousFrame || kind == K::NextFrame) {
            const bool start = kind == K::PreviousFrame;
            tips[i] = appearance.markerMode ? (start ? IDS_PLAYER_TIP_START_MARKER : IDS_PLAYER_TIP_END_MARKER)
                                            : (start ? IDS_PLAYER_TIP_PREVIOUS_FRAME : IDS_PLAYER_TIP_NEXT_FRAME);
            // The tool of an earlier rebuild may carry the other text's id.
            RemoveTool(tips[i]);
        }
        // The kind indexes the image table below, so it must be in range. The loop breaks off
        // instead of skipping the entry, because a skipped button would shift the index of those
        // after it.
        if (kind < 0 || kind >= DSG_PICTURE_KINDS) {
            DSG_TRACE(E_INVALIDARG);
            break;
        }
        const HRESULT hr = buttons.AddButton(appearance.buttonImageIds[static_cast<size_t>(kind)],
                                             kind == K::VolumeOff);
        if (FAILED(hr)) {
            DSG_TRACE(hr);
            break;
        }
        // The rectangle is empty for now, so the tip reacts nowhere until SetToolRect gives it a
        // place.
        if (tips[i] != 0)
            AddTool(tips[i], Gdiplus::Rect());
    }

    for (size_t i = 0; i < 3; ++i) {
        seekImages[i].Load(appearance.seekImageIds[i], "PNG");
        barImages[i].Load(appearance.barImageIds[i], "PNG");
    }
    Gdiplus::ResBitmap thumb;
    // Cleared before the load, so a failed load leaves no thumb of an earlier appearance.
    for (auto& picture : thumbImages)
        picture.reset();
    if (thumb.Load(appearance.thumbImageId, "PNG")) {
        // The image holds three pictures side by side. A width of 33 gives pictures 11 wide at x
        // 0, 11 and 22, and a remainder of the division is cut off at the right.
        const INT third = static_cast<INT>(thumb.GetWidth()) / 3;
        const INT height = static_cast<INT>(thumb.GetHeight());
        for (INT i = 0; i < 3; ++i)
            thumbImages[i].reset(thumb.Get()->Clone(i * third, 0, third, height, PixelFormat32bppARGB));
    }
}

// The user value must be made from a CDSGPlayerLogic pointer. A derived class may have another
// address, and this cast does not adjust it.
HRESULT CDSGPlayerLogic::OnButtonEvent(DWORD_PTR user, KorButtonCollectionEvent* event)
{
    if (event == nullptr)
        return E_POINTER;
    return reinterpret_cast<CDSGPlayerLogic*>(user)->HandleButtonEvent(*event);
}

HRESULT CDSGPlayerLogic::HandleButtonEvent(const KorButtonCollectionEvent& event)
{
    if (event.bFlag != 0)
        Refresh(false);
    switch (event.nCode) {
    case KOR_BC_CAPTURE:
        // The flag makes repeated events harmless and keeps a release from ending a capture that
        // the buttons did not take, such as the one for dragging the thumb.
        if (!captured)
            CaptureMouse(true);
        captured = true;
        return S_OK;
    case KOR_BC_RELEASE:
        if (captured)
            CaptureMouse(false);
        captured = false;
        return S_OK;
    case KOR_BC_CLICKED:
        return ExecuteCommand(KindOfButton(event.nButton));
    case KOR_BC_REPAINT:
        return S_OK;
    default:
        return DSG_TRACE(E_INVALIDARG);
    }
}

HRESULT CDSGPlayerLogic::ExecuteCommand(int kind)
{
    if (kind < 0 || kind >= DSG_PICTURE_KINDS)
        return S_OK;
    const bool control = IsKeyDown(VK_CONTROL);
    switch (kind) {
    case K::VolumeOn:
    case K::VolumeOff: {
        IDSLibBaseAudioRenderer* audio = AudioRenderer();
        if (audio == nullptr)
            return S_OK;
        const Gdiplus::Rect place = buttons.GetButtonRect(ButtonIndexOf(kind));
        // The kind names the button that was clicked, so VolumeOn mutes the sound and VolumeOff
        // brings it back.
        if (kind == K::VolumeOn) {
            RemoveTool(IDS_PLAYER_TIP_VOLUME_OFF);
            AddTool(IDS_PLAYER_TIP_VOLUME_ON, place);
            // Read only while the sound is on. A second muting would otherwise store -10000, the
            // silent level, as the volume to restore.
            if (!muted) {
                LONG current = 0;
                const HRESULT hr = audio->GetVolume(&current);
                if (SUCCEEDED(hr))
                    volume = current;
                else
                    DSG_TRACE(hr);
            }
            DSG_RETURN_IF_FAILED(audio->SetVolume(-10000));
            muted = true;
        } else {
            RemoveTool(IDS_PLAYER_TIP_VOLUME_ON);
            AddTool(IDS_PLAYER_TIP_VOLUME_OFF, place);
            // A stored value outside -10000 to 0 is no usable volume, so full volume replaces it.
            if (volume < -10000 || volume > 0)
                volume = 0;
            muted = false;
            DSG_RETURN_IF_FAILED(audio->SetVolume(volume));
        }
        break;
    }
    case K::Play:
        return Play();
    case K::Pause:
        return Pause();
    case K::Stop:
        // With Ctrl held, playback is left alone and the markers are widened to the whole source.
        if (!control)
            return Stop();
        if (state != NoFile) {
            NotifyStartMarker(true);
            NotifyEndMarker(true);
            // The owner now holds the whole source: so do the markers.
            startMarker = 0;
            endMarker = duration;
        }
        break;
    case K::PreviousFrame:
    case K::NextFrame: {
        if (state == NoFile)
            break;
        const bool start = kind == K::PreviousFrame;
        if (control || appearance.markerMode) {
            // A start behind the end, or an end before the start, would reverse the range, so both
            // markers move to the position. With markers at 100 and 200, a start set at 250 makes
            // both 250, while one set at 150 gives 150 to 200.
            if (start ? position > endMarker : position < startMarker) {
                startMarker = endMarker = position;
                NotifyMarkers();
            } else if (start) {
                startMarker = position;
                NotifyStartMarker(false);
            } else {
                endMarker = position;
                NotifyEndMarker(false);
            }
        } else {
            const LONGLONG frame = DSGFrameLength(FrameRate());
            // Steps by one frame and stays between 0 and the duration: with a frame length of 40,
            // a step back from 30 gives 0, not -10.
            position = start ? std::max<LONGLONG>(0, position - frame) : std::min(duration, position + frame);
            SeekTo(position);
        }
        break;
    }
    case K::FullScreen:
        for (IDSLibBaseVideoRenderer* video :
             {fileEngine ? fileEngine->VideoRenderer() : nullptr, discEngine ? discEngine->VideoRenderer() : nullptr}) {
            if (video != nullptr) {
                const HRESULT hr = video->SetFullScreen(TRUE, PlayerWindow());
                if (FAILED(hr))
                    DSG_TRACE(hr);
            }
        }
        break;
    case K::Snapshot:
        Pause();
        return SaveSnapshot(appearance.snapshotPath);
    default:
        break;
    }
    Refresh(false);
    return S_OK;
}

LONGLONG CDSGPlayerLogic::PositionFromX(int x, int factor) const
{
    return SeekBar().PositionFromX(x, factor, fineAnchor, duration, FrameRate());
}

void CDSGPlayerLogic::MouseDown(CPoint point)
{
    buttons.OnLButtonDown(point);
    if (state == NoFile || (!fileEngine && !discEngine))
        return;
    if (thumbRect.Contains(point.x, point.y)) {
        CaptureMouse(true);
        dragging = true;
        // Keeps the distance from the pointer to the thumb's centre, so the thumb does not jump
        // when grabbed. A thumb at x 100, 20 wide, taken at 105 gives 5, and MouseMove adds this
        // to the pointer to get the centre, 110.
        grabOffset = thumbRect.X + thumbRect.Width / 2 - point.x;
        thumbState = 2;
        // Only the engine pauses. The state remains Playing, which tells MouseUp to run the engine
        // and the timer again.
        if (state == Playing) {
            SetPollTimer(false);
            const HRESULT hr = PauseEngine();
            if (FAILED(hr))
                DSG_TRACE(hr);
        }
        Refresh(false);
    } else if (layout.seek.Contains(point.x, point.y)) {
        position = PositionFromX(point.x, 1);
        SeekTo(position);
        Refresh(false);
    }
}

void CDSGPlayerLogic::MouseMove(CPoint point, UINT keys)
{
    for (IDSLibBaseVideoRenderer* video :
         {fileEngine ? fileEngine->VideoRenderer() : nullptr, discEngine ? discEngine->VideoRenderer() : nullptr}) {
        BOOL on = FALSE;
        if (video != nullptr && SUCCEEDED(video->GetFullScreen(&on)) && on)
            return;
    }
    // Windows also sends mouse moves when the pointer has not moved.
    if (point == lastMouse)
        return;
    lastMouse = point;
    buttons.OnMouseMove(point);
    if (dragging) {
        int factor = 1;
        // The anchor is the x at which Shift or Ctrl was first seen during the drag. It is kept
        // until the keys are let go or the drag ends.
        if ((keys & (MK_SHIFT | MK_CONTROL)) != 0) {
            factor = 10;
            if (fineAnchor == -1)
                fineAnchor = point.x;
        } else {
            fineAnchor = -1;
        }
        // A drag changes only the position and the display. The engine seeks once, in MouseUp.
        position = PositionFromX(point.x + grabOffset, factor);
        Refresh(false);
        return;
    }
    const int hot = state != NoFile && thumbRect.Contains(point.x, point.y) ? 1 : 0;
    if (hot != thumbState) {
        thumbState = hot;
        Refresh(false);
    }
}

void CDSGPlayerLogic::MouseUp(CPoint point)
{
    buttons.OnLButtonUp(point);
    if (!dragging)
        return;
    CaptureMouse(false);
    fineAnchor = -1;
    dragging = false;
    grabOffset = 0;
    thumbState = thumbRect.Contains(point.x, point.y) ? 1 : 0;
    // The seek comes before the engine runs again, so playback resumes from the new position.
    SeekTo(position);
    if (state == Playing) {
        const HRESULT hr = RunEngine();
        if (FAILED(hr))
            DSG_TRACE(hr);
        SetPollTimer(true);
    }
    Refresh(false);
}

bool CDSGPlayerLogic::MouseDoubleClick(CPoint point)
{
    // False leaves the double click to the window's default handling.
    if (!layout.picture.Contains(point.x, point.y))
        return false;
    ExecuteCommand(K::FullScreen);
    return true;
}
