// Plays one media file at a time in its own graph: the universal file source
// decodes the file, the first video output goes to the video renderer, shown
// in a child window of the caller's window, and the first audio output to
// the sound renderer. The caller drives playback through IDSLibBaseControls.
#pragma once

#include "DSLibBaseAudioRenderer.h"
#include "DSLibBaseControls.h"
#include "DSLibBaseVideoRenderer.h"
#include "DSLibFilterList.h"
#include "DSLibGraph.h"
#include "DSLibLog.h"
#include "DSLibUniFileSource.h"

#include <memory>
#include <optional>

class CDSLibUniPlayer : public CDSLibBaseObject,
                        public IFileSinkFilter,
                        public IDSLibBaseVideoRenderer,
                        public IDSLibBaseAudioRenderer
{
public:
    // The video window's style, position (left, top) and size (width,
    // height); a null pointer leaves its values 0, and without a window
    // nothing is shown or played. The result is the renderers' creation.
    CDSLibUniPlayer(HRESULT* result, HWND window, const LONG* style, const LONG* position, const LONG* size);
    ~CDSLibUniPlayer() override;

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // Closes the file played so far, then opens this one (none: S_FALSE, closed).
    HRESULT STDMETHODCALLTYPE SetFileName(LPCOLESTR name, const AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE* type) override;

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
    // Null when the graph could not be made.
    CDSLibGraph* Graph() { return m_graph ? &*m_graph : nullptr; }

private:
    HRESULT CreateRenderers();
    HRESULT CreateAudioRenderer();
    HRESULT BuildPlaybackGraph();

    std::optional<CDSLibGraph> m_graph;
    CCritSec m_lock;
    wchar_t m_fileName[MAX_PATH] = {};
    DSLibLog m_log;
    std::unique_ptr<CDSLibBaseControls> m_controls;
    std::unique_ptr<CDSLibUniFileSource> m_source;
    DSLibFilterList m_filterList;
    std::unique_ptr<CDSLibBaseVideoRenderer> m_video;
    std::unique_ptr<CDSLibBaseAudioRenderer> m_audio;
    HWND m_hWindow;
    LONG m_windowValues[5] = {};
};
