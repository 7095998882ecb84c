/*
 * Ties a file source, a video renderer, a sound renderer and the playback controls to one filter
 * graph. SetFileName takes down the previous playback, opens the new source and has
 * BuildPlaybackGraph connect the source's pins to the renderers. The player's interface methods
 * run under one lock, which the controls and the sound renderer are also given. The graph has to
 * exist before the other parts are made and must outlive them.
 */
#include "DSLibUniPlayer.h"

#include "DSLibConnectionFormats.h"

#include <new>

CDSLibUniPlayer::CDSLibUniPlayer(HRESULT* result, HWND window, const LONG* style, const LONG* position,
                                 const LONG* size)
    : CDSLibBaseObject(nullptr), m_hWindow(window)
{
    HRESULT hr = S_OK;
    try {
        // If the graph cannot be made, the member stays empty and so do the controls and
        // renderers. The object still exists, and the methods that need those parts answer
        // E_POINTER.
        m_graph.emplace();
    } catch (const bad_hresult& failure) {
        hr = failure.hr;
    }
    m_log.AddLine(L"CDSLibUniPlayer::CDSLibUniPlayer Start");
    // Without a window the style, position and size are not read. Otherwise they are stored as
    // style, left, top, width, height, the order in which BuildPlaybackGraph passes them on.
    if (window != nullptr) {
        if (style != nullptr)
            m_windowValues[0] = *style;
        if (position != nullptr) {
            m_windowValues[1] = position[0];
            m_windowValues[2] = position[1];
        }
        if (size != nullptr) {
            m_windowValues[3] = size[0];
            m_windowValues[4] = size[1];
        }
    }
    if (SUCCEEDED(hr)) {
        m_controls = std::make_unique<CDSLibBaseControls>(GetOwner(), &*m_graph, &m_lock);
        hr = CreateRenderers();
    }
    if (result != nullptr)
        *result = hr;
}

// Playback stops before anything is taken apart, and the source goes before the listed filters
// leave the graph. The controls and renderers hold the graph's address, so they are released here,
// while the graph member is still alive.
CDSLibUniPlayer::~CDSLibUniPlayer()
{
    if (m_controls)
        m_controls->Stop();
    m_source.reset();
    if (m_graph)
        m_filterList.RemoveAllFromGraph(m_graph->FilterGraph2());
    m_controls.reset();
    m_video.reset();
    m_audio.reset();
}

HRESULT STDMETHODCALLTYPE CDSLibUniPlayer::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CAutoLock lock(m_lock);
    if (ppv == nullptr)
        return E_POINTER;
    if (riid == IID_IFileSinkFilter)
        return GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
    // The controls are a separate object, absent when the graph could not be made; the other
    // interfaces here are implemented by the player itself.
    if (riid == IID_IDSLibBaseControls) {
        if (!m_controls)
            return E_POINTER;
        return GetInterface(static_cast<IDSLibBaseControls*>(m_controls.get()), ppv);
    }
    if (riid == IID_IDSLibBaseVideoRenderer)
        return GetInterface(static_cast<IDSLibBaseVideoRenderer*>(this), ppv);
    if (riid == IID_IDSLibBaseAudioRenderer)
        return GetInterface(static_cast<IDSLibBaseAudioRenderer*>(this), ppv);
    return CDSLibBaseObject::NonDelegatingQueryInterface(riid, ppv);
}

// Also used by BuildPlaybackGraph when a file has sound but no sound renderer exists. The graph
// must be present, since its address is taken unchecked.
HRESULT CDSLibUniPlayer::CreateAudioRenderer()
{
    m_audio.reset(new (std::nothrow) CDSLibBaseAudioRenderer(GetOwner(), &*m_graph, &m_lock));
    return m_audio ? S_OK : E_OUTOFMEMORY;
}

HRESULT CDSLibUniPlayer::CreateRenderers()
{
    CAutoLock lock(m_lock);
    m_video.reset();
    m_audio.reset();
    m_video.reset(new (std::nothrow) CDSLibBaseVideoRenderer(GetOwner(), &*m_graph));
    if (!m_video)
        return E_OUTOFMEMORY;
    return CreateAudioRenderer();
}

// The old file is closed before the new name is looked at, so a null name, a name that is too long
// or a file that fails to open all leave the previous file closed. The steps run from stopping
// through the renderers to the source, and the first failure ends the call.
HRESULT STDMETHODCALLTYPE CDSLibUniPlayer::SetFileName(LPCOLESTR name, const AM_MEDIA_TYPE*)
{
    CAutoLock lock(m_lock);
    // This check covers the controls too: they are created whenever the graph was, so they can be
    // used below without a test.
    if (!m_graph || m_graph->FilterGraph2() == nullptr)
        return E_POINTER;
    HRESULT hr = m_controls->Stop();
    if (FAILED(hr))
        return hr;
    if (m_video && FAILED(hr = m_video->RemoveRenderer()))
        return hr;
    if (m_audio && FAILED(hr = m_audio->RemoveRenderer()))
        return hr;
    m_source.reset();
    if (FAILED(hr = m_filterList.RemoveAllFromGraph(m_graph->FilterGraph2())))
        return hr;
    if (name == nullptr) {
        m_fileName[0] = L'\0';
        return S_FALSE;
    }
    // A name longer than the member is refused rather than cut.
    if (lstrlenW(name) >= MAX_PATH)
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    lstrcpynW(m_fileName, name, MAX_PATH);
    m_source.reset(new (std::nothrow) CDSLibUniFileSource(&*m_graph));
    if (!m_source)
        return E_OUTOFMEMORY;
    hr = m_source->Open(name, 0);
    if (FAILED(hr)) {
        m_log.AddLine(L"CDSLibUniPlayer::SetFileName Error: Can't Open input media...");
        return hr;
    }
    return BuildPlaybackGraph();
}

// Needs an opened source. SetFileName calls this with the lock already held, so the lock must
// allow the same thread to enter twice.
HRESULT CDSLibUniPlayer::BuildPlaybackGraph()
{
    CAutoLock lock(m_lock);
    IDSLibCnManager* pins = nullptr;
    HRESULT hr = m_source->GetCnManager(&pins);
    if (FAILED(hr))
        return hr;
    const bool hasAudio = pins->GetPinCount(DSLIB_PIN_AUDIO) > 0;
    const bool hasVideo = pins->GetPinCount(DSLIB_PIN_VIDEO) > 0;
    if (hasAudio && !m_audio && FAILED(hr = CreateAudioRenderer()))
        return hr;
    // A sound renderer left from an earlier file is taken out when the new file has no sound.
    if (!hasAudio && m_audio && FAILED(hr = m_audio->RemoveRenderer()))
        return hr;
    // A player without a window ends here successfully, with the file open but no renderer
    // connected, not even for sound.
    if (m_hWindow == nullptr)
        return S_OK;
    if (hasVideo) {
        if (!m_video)
            return E_POINTER;
        // The renderer is connected first and its window set up afterwards. Only pin 0 of each
        // kind is used, so further video or audio outputs stay unconnected.
        if (FAILED(hr = m_video->ConnectRenderer(pins->GetPin(DSLIB_PIN_VIDEO, 0), nullptr)))
            return hr;
        hr = m_video->CreateVideoWindow(m_hWindow, m_windowValues[0], m_windowValues[1], m_windowValues[2],
                                        m_windowValues[3], m_windowValues[4]);
        if (FAILED(hr))
            return hr;
    }
    // The sound renderer is not null here, because one was created above if the file has sound.
    if (hasAudio && FAILED(hr = m_audio->ConnectRenderer(pins->GetPin(DSLIB_PIN_AUDIO, 0))))
        return hr;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibUniPlayer::GetCurFile(LPOLESTR*, AM_MEDIA_TYPE*)
{
    CAutoLock lock(m_lock);
    return E_NOTIMPL;
}

// Forms the whole body of a forwarding method: it takes the player's lock, holds it during the
// renderer's call and returns that result, or E_POINTER when the renderer does not exist. It
// declares a variable and returns, so nothing placed after it would run.
#define DSLIB_FORWARD(renderer, call)                                                                                  \
    CAutoLock lock(m_lock);                                                                                            \
    return renderer ? renderer->call : E_POINTER

HRESULT STDMETHODCALLTYPE CDSLibUniPlayer::GetRendererClassId(GUID* clsid)
{
    DSLIB_FORWARD(m_video, GetRendererClassId(clsid));
}

HRESULT STDMETHODCALLTYPE CDSLibUniPlayer::CreateVideoWindow(HWND owner, LONG style, LONG left, LONG top, LONG width,
                                                             LONG height)
{
    DSLIB_FORWARD(m_video, CreateVideoWindow(owner, style, left, top, width, height));
}

HRESULT STDMETHODCALLTYPE CDSLibUniPlayer::SetFullScreen(BOOL on, HWND drain)
{
    DSLIB_FORWARD(m_video, SetFullScreen(on, drain));
}

HRESULT STDMETHODCALLTYPE CDSLibUniPlayer::GetFullScreen(BOOL* on)
{
    DSLIB_FORWARD(m_video, GetFullScreen(on));
}

HRESULT STDMETHODCALLTYPE CDSLibUniPlayer::GetVideoWindow(HWND* window)
{
    DSLIB_FORWARD(m_video, GetVideoWindow(window));
}

HRESULT STDMETHODCALLTYPE CDSLibUniPlayer::GetCurrentImage(LONG* size, LONG* buffer)
{
    DSLIB_FORWARD(m_video, GetCurrentImage(size, buffer));
}

HRESULT STDMETHODCALLTYPE CDSLibUniPlayer::GetVolume(LONG* volume)
{
    DSLIB_FORWARD(m_audio, GetVolume(volume));
}

HRESULT STDMETHODCALLTYPE CDSLibUniPlayer::SetVolume(LONG volume)
{
    DSLIB_FORWARD(m_audio, SetVolume(volume));
}

HRESULT STDMETHODCALLTYPE CDSLibUniPlayer::GetBalance(LONG* balance)
{
    DSLIB_FORWARD(m_audio, GetBalance(balance));
}

HRESULT STDMETHODCALLTYPE CDSLibUniPlayer::SetBalance(LONG balance)
{
    DSLIB_FORWARD(m_audio, SetBalance(balance));
}
