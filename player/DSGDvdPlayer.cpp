/*
 * Obtains the disc engine's renderers, creates the picture's window inside the given one and reads
 * the disc's video record. A missing sound renderer is tolerated, while other failures end the
 * method at once.
 */
#include "DSGDvdPlayer.h"

#include "DSGPlayerTrace.h"

#include <DSLibMediaInfoInterfaces.h>

CDSGDvdPlayer::CDSGDvdPlayer() = default;

HRESULT CDSGDvdPlayer::ConnectRenderers(HWND videoWindow, POINT origin, SIZE size)
{
    // A preview without sound has no sound renderer: the failed query leaves it empty.
    NonDelegatingQueryInterface(IID_IDSLibBaseAudioRenderer, audioRenderer.PutVoid());
    DSG_RETURN_IF_FAILED(NonDelegatingQueryInterface(IID_IDSLibBaseVideoRenderer, videoRenderer.PutVoid()));
    DSG_RETURN_IF_FAILED(videoRenderer->CreateVideoWindow(videoWindow, 0, origin.x, origin.y, size.cx, size.cy));
    return S_OK;
}

HRESULT CDSGDvdPlayer::LoadVideoInfo()
{
    ComPtr<IDSLibSourceMediaInfo> information;
    DSG_RETURN_IF_FAILED(NonDelegatingQueryInterface(IID_IDSLibSourceMediaInfo, information.PutVoid()));
    DSLibVideoStreamInfo info = {};
    // Stream 0 is read into a local, so videoInfo keeps its former contents if the call fails.
    DSG_RETURN_IF_FAILED(information->GetVideoStreamInfo(0, &info));
    videoInfo = info;
    return S_OK;
}
