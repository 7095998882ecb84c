/*
 * Connects the library's batch player to the preview player's logic. The constructor obtains the
 * four interfaces and registers a callback. Each segment change then loads that segment's video
 * record and, during playback, notifies the owner.
 */
#include "DSGBatchPlayer.h"

#include "DSGPlayerLogic.h"
#include "DSGPlayerTrace.h"

namespace {

// The member is cleared before Release, so code that runs during the release already finds it
// null.
template <class Interface>
void ReleaseAndClear(Interface*& pointer)
{
    Interface* held = pointer;
    pointer = nullptr;
    if (held != nullptr)
        held->Release();
}

}  // namespace

CDSGBatchPlayer::CDSGBatchPlayer(CDSGPlayerLogic* ownerWindow, HWND videoWindow, const LONG* origin, const LONG* size)
    : CDSLibBatchPlayer(videoWindow, origin, size), owner(ownerWindow)
{
    // One failed query releases those already obtained, so the engine has all four interfaces or
    // none.
    if (FAILED(NonDelegatingQueryInterface(IID_IDSLibBaseControls, reinterpret_cast<void**>(&controls))) ||
        FAILED(NonDelegatingQueryInterface(IID_IDSLibSegmentsContols, reinterpret_cast<void**>(&segments))) ||
        FAILED(NonDelegatingQueryInterface(IID_IDSLibBaseAudioRenderer, reinterpret_cast<void**>(&audioRenderer))) ||
        FAILED(NonDelegatingQueryInterface(IID_IDSLibBaseVideoRenderer, reinterpret_cast<void**>(&videoRenderer)))) {
        ReleaseInterfaces();
        return;
    }
    segments->SetCallback(&CDSGBatchPlayer::OnSegmentChanged, reinterpret_cast<LONG_PTR>(this));
}

CDSGBatchPlayer::~CDSGBatchPlayer()
{
    // The callback holds a bare pointer to this object, so it is removed before the object goes.
    if (segments != nullptr)
        segments->SetCallback(nullptr, 0);
    ReleaseInterfaces();
}

void CDSGBatchPlayer::ReleaseInterfaces()
{
    ReleaseAndClear(videoRenderer);
    ReleaseAndClear(audioRenderer);
    ReleaseAndClear(segments);
    ReleaseAndClear(controls);
}

HRESULT CDSGBatchPlayer::LoadSegmentInfo(int index)
{
    if (segments == nullptr)
        return E_FAIL;
    DSLibVideoStreamInfo info = {};
    DSG_RETURN_IF_FAILED(segments->GetSegmentMediaInfo(index, &info, nullptr));
    videoInfo = info;
    currentSegment = index;
    return S_OK;
}

LONG CALLBACK CDSGBatchPlayer::OnSegmentChanged(int index, LONG_PTR user)
{
    auto* engine = reinterpret_cast<CDSGBatchPlayer*>(user);
    DSG_RETURN_IF_FAILED(engine->LoadSegmentInfo(index));
    // The record is already loaded here, so the owner finds VideoInfo up to date.
    if (engine->owner != nullptr && engine->owner->GetState() == Playing)
        engine->owner->NotifySegment(index);
    return S_OK;
}
