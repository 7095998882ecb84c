#include "DSGDvdPlayer.h"

#include "DSGPlayerTrace.h"

#include <DSLibMediaInfoInterfaces.h>

CDSGDvdPlayer::CDSGDvdPlayer() = default;

CDSGDvdPlayer::~CDSGDvdPlayer()
{
    ReleaseRenderers();
}

void CDSGDvdPlayer::ReleaseRenderers()
{
    if (IDSLibBaseAudioRenderer* audio = audioRenderer) {
        audioRenderer = nullptr;
        audio->Release();
    }
    if (IDSLibBaseVideoRenderer* video = videoRenderer) {
        videoRenderer = nullptr;
        video->Release();
    }
}

HRESULT CDSGDvdPlayer::ConnectRenderers(HWND videoWindow, POINT origin, SIZE size)
{
    ReleaseRenderers();
    if (FAILED(NonDelegatingQueryInterface(IID_IDSLibBaseAudioRenderer, reinterpret_cast<void**>(&audioRenderer))))
        audioRenderer = nullptr;
    DSG_RETURN_IF_FAILED(
        NonDelegatingQueryInterface(IID_IDSLibBaseVideoRenderer, reinterpret_cast<void**>(&videoRenderer)));
    DSG_RETURN_IF_FAILED(videoRenderer->CreateVideoWindow(videoWindow, 0, origin.x, origin.y, size.cx, size.cy));
    return S_OK;
}

HRESULT CDSGDvdPlayer::LoadVideoInfo()
{
    IDSLibSourceMediaInfo* information = nullptr;
    DSG_RETURN_IF_FAILED(
        NonDelegatingQueryInterface(IID_IDSLibSourceMediaInfo, reinterpret_cast<void**>(&information)));
    DSLibVideoStreamInfo info = {};
    const HRESULT hr = information->GetVideoStreamInfo(0, &info);
    information->Release();
    DSG_RETURN_IF_FAILED(hr);
    videoInfo = info;
    return S_OK;
}
