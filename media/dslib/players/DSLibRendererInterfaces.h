// What a player offers of its renderers to the application: the video
// window and picture, and the sound's volume and balance.
#pragma once

#include <objbase.h>

// {2732BAAD-B1A7-4A3C-B46F-3E9B2D6408E5}
inline constexpr IID IID_IDSLibBaseVideoRenderer = {
    0x2732BAAD, 0xB1A7, 0x4A3C, {0xB4, 0x6F, 0x3E, 0x9B, 0x2D, 0x64, 0x08, 0xE5}};
// {33294A2A-8EEC-46C1-BF75-ED723F507611}
inline constexpr IID IID_IDSLibBaseAudioRenderer = {
    0x33294A2A, 0x8EEC, 0x46C1, {0xBF, 0x75, 0xED, 0x72, 0x3F, 0x50, 0x76, 0x11}};

struct IDSLibBaseVideoRenderer : public IUnknown
{
    // S_FALSE while no renderer was created (GUID_NULL).
    virtual HRESULT STDMETHODCALLTYPE GetRendererClassId(GUID* clsid) = 0;
    // The renderer's window as a child of the owner (style 0: WS_CHILD |
    // WS_CLIPSIBLINGS | WS_CLIPCHILDREN), captioned with a fresh UUID.
    virtual HRESULT STDMETHODCALLTYPE CreateVideoWindow(HWND owner, LONG style, LONG left, LONG top, LONG width,
                                                        LONG height) = 0;
    // The drain window gets the mouse and key messages while the window fills the screen.
    virtual HRESULT STDMETHODCALLTYPE SetFullScreen(BOOL on, HWND drain) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFullScreen(BOOL* on) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVideoWindow(HWND* window) = 0;
    // The picture shown now as a packed DIB (IBasicVideo::GetCurrentImage).
    virtual HRESULT STDMETHODCALLTYPE GetCurrentImage(LONG* size, LONG* buffer) = 0;
};

struct IDSLibBaseAudioRenderer : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetVolume(LONG* volume) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetVolume(LONG volume) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBalance(LONG* balance) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetBalance(LONG balance) = 0;
};
