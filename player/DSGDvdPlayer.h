// The preview player's disc engine: the media library's DVD and audio-CD
// preview, with its renderers once connected and the video record of the disc.
#pragma once

#include "DSGPlayerEngines.h"

#include <DSLibDVDSimplePreview.h>
#include <DShowComPtr.h>

// Joins the library's preview to the engine interface, mostly by forwarding to the base method of
// the same name.
class CDSGDvdPlayer : public CDSLibDVDSimplePreview, public DSGDiscEngine
{
public:
    CDSGDvdPlayer();

    // The class name in the call is essential here and in the methods below: without it the method
    // would call itself.
    HRESULT Open(LPCWSTR path) override { return CDSLibDVDSimplePreview::Open(path); }
    HRESULT ConnectRenderers(HWND videoWindow, POINT origin, SIZE size) override;
    HRESULT LoadVideoInfo() override;
    HRESULT Play() override { return CDSLibDVDSimplePreview::Play(); }
    HRESULT Pause() override { return CDSLibDVDSimplePreview::Pause(); }
    HRESULT Stop() override { return CDSLibDVDSimplePreview::Stop(); }
    HRESULT SetPosition(LONGLONG position) override { return CDSLibDVDSimplePreview::SetPosition(position); }
    HRESULT GetPosition(LONGLONG* current, LONGLONG* duration) override
    {
        return CDSLibDVDSimplePreview::GetPosition(current, duration);
    }
    // The object itself implements navigation and stream selection. No reference is added, so the
    // pointer is good only while the engine lives.
    IDvdPlusControls2* Navigation() override { return this; }
    ISourceStreamSelector* StreamSelector() override { return this; }
    // Null before ConnectRenderers, and afterwards too for a preview without sound.
    IDSLibBaseAudioRenderer* AudioRenderer() const override { return audioRenderer.Get(); }
    IDSLibBaseVideoRenderer* VideoRenderer() const override { return videoRenderer.Get(); }
    const DSLibVideoStreamInfo& VideoInfo() const override { return videoInfo; }

private:
    ComPtr<IDSLibBaseAudioRenderer> audioRenderer;
    ComPtr<IDSLibBaseVideoRenderer> videoRenderer;
    // Stays zeroed until LoadVideoInfo first succeeds.
    DSLibVideoStreamInfo videoInfo = {};
};
