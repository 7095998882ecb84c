/*
 * Builds a playback graph with one video and one sound renderer, then attaches whichever disc
 * source matches the detected kind of the path. Open stops the graph, detects the kind, creates
 * the source through OpenSource and finishes with Apply, which reconnects the outputs and sets
 * m_built. That flag tells the forwarding methods whether stream changes are allowed. The graph
 * outlives the renderers and sources, since they hold a pointer to it. Public operations take
 * m_lock, and they may nest because CCritSec can be entered again by the same thread.
 */
#include "DSLibDVDSimplePreview.h"

#include "DSLibPlayerMediaDetector.h"

#include <new>

CDSLibDVDSimplePreview::CDSLibDVDSimplePreview(HRESULT* result, DSLibRendererFactory factory)
    : CDSLibBaseObject(nullptr)
{
    HRESULT hr = S_OK;
    try {
        // A throw from emplace leaves m_graph empty, and the other methods test for that before
        // they use the graph.
        m_graph.emplace();
    } catch (const bad_hresult& failure) {
        hr = failure.hr;
    }
    // The renderers are given the address of the graph, so they can only be made once it exists.
    if (SUCCEEDED(hr))
        hr = CreateRenderers(factory);
    // Kept after construction so that OpenSource can report why a renderer is missing.
    m_creation = hr;
    if (result)
        *result = hr;
}

CDSLibDVDSimplePreview::~CDSLibDVDSimplePreview()
{
    CAutoLock lock(m_lock);
    // Streaming has to end before the filters behind the renderers and sources are torn down; the
    // graph goes last because they were built on it.
    if (m_graph && m_graph->MediaControl())
        m_graph->MediaControl()->Stop();
    m_video.reset();
    m_audio.reset();
    CloseSources();
    m_graph.reset();
}

// Tries both renderers even when the first fails, so a missing video renderer does not cost the
// sound. If both fail, the video failure is the one returned.
HRESULT CDSLibDVDSimplePreview::CreateRenderers(DSLibRendererFactory factory)
{
    m_video.reset(new (std::nothrow) CDSLibBaseVideoRenderer(GetOwner(), &*m_graph, factory));
    const HRESULT video = m_video ? m_video->GetCreationResult() : E_OUTOFMEMORY;
    // A renderer that failed is dropped, so a non-null pointer means a usable one and the
    // forwarding methods need only a null test.
    if (FAILED(video))
        m_video.reset();
    m_audio.reset(new (std::nothrow) CDSLibBaseAudioRenderer(GetOwner(), &*m_graph, &m_lock, factory));
    const HRESULT audio = m_audio ? m_audio->InsertRenderer() : E_OUTOFMEMORY;
    if (FAILED(audio))
        m_audio.reset();
    return FAILED(video) ? video : audio;
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    CAutoLock lock(m_lock);
    if (riid == IID_IDSLibBaseAudioRenderer)
        return GetInterface(static_cast<IDSLibBaseAudioRenderer*>(this), ppv);
    if (riid == IID_IDSLibBaseVideoRenderer)
        return GetInterface(static_cast<IDSLibBaseVideoRenderer*>(this), ppv);
    if (riid == IID_IDSLibSourceMediaInfo)
        return GetInterface(static_cast<IDSLibSourceMediaInfo*>(this), ppv);
    if (riid == IID_ISourceStreamSelector)
        return GetInterface(static_cast<ISourceStreamSelector*>(this), ppv);
    if (riid == IID_IDvdPlusControls2)
        return GetInterface(static_cast<IDvdPlusControls2*>(this), ppv);
    return CDSLibBaseObject::NonDelegatingQueryInterface(riid, ppv);
}

void CDSLibDVDSimplePreview::CloseSources()
{
    // m_current does not own its source; it is cleared before the owners so that it never points
    // at a deleted object.
    m_current = nullptr;
    m_dvdSource.reset();
    m_cdSource.reset();
}

// The detector reports construction failure through hr, and each later step runs only if the one
// before succeeded. On failure m_sourceKind may still hold the kind of an earlier disc, so it is
// read only after success.
HRESULT CDSLibDVDSimplePreview::DetectSourceKind(LPCWSTR path)
{
    HRESULT hr = S_OK;
    CDSLibPlayerMediaDetector detector(&hr);
    if (SUCCEEDED(hr))
        hr = detector.Analyse(path, 0);
    if (SUCCEEDED(hr))
        hr = detector.GetSourceKind(&m_sourceKind);
    return hr;
}

HRESULT CDSLibDVDSimplePreview::Open(LPCWSTR path)
{
    CAutoLock lock(m_lock);
    m_built = false;
    IMediaControl* control = m_graph ? m_graph->MediaControl() : nullptr;
    if (!control)
        return E_POINTER;
    // The graph is stopped before sources are closed or pins reconnected.
    control->Stop();
    if (!path) {
        CloseSources();
        return S_OK;
    }
    HRESULT hr = DetectSourceKind(path);
    if (SUCCEEDED(hr)) {
        if (m_sourceKind == DSLibSourceKindDvdVideo)
            hr = OpenSource(m_dvdSource, path);
        else if (m_sourceKind == DSLibSourceKindDvdVr)
            hr = E_NOTIMPL;
        else if (m_sourceKind == DSLibSourceKindAudioCd)
            hr = OpenSource(m_cdSource, path);
        else
            hr = E_FAIL;
    }
    // OpenSource has already connected the renderers once; Apply runs the navigation step,
    // connects again and sets m_built, so stream choice works right after a successful Open.
    if (SUCCEEDED(hr))
        hr = Apply();
    if (FAILED(hr)) {
        CloseSources();
        return hr;
    }
    return S_OK;
}

template <class Source>
HRESULT CDSLibDVDSimplePreview::OpenSource(std::unique_ptr<Source>& source, LPCWSTR path)
{
    // Both kinds of source are closed, not just the one being replaced, so going from a DVD to an
    // audio CD leaves no DVD source in the shared graph.
    CloseSources();
    if (!m_video || !m_audio)
        return FAILED(m_creation) ? m_creation : E_POINTER;
    source.reset(new (std::nothrow) Source(&*m_graph));
    if (!source)
        return E_OUTOFMEMORY;
    HRESULT hr = source->Open(path, 0);
    IDSLibCnManager* pins = nullptr;
    if (SUCCEEDED(hr))
        hr = source->GetCnManager(&pins);
    if (SUCCEEDED(hr))
        hr = ConnectRenderers(pins);
    if (FAILED(hr))
        return hr;
    // Set only after the renderers are connected. On an earlier failure the source stays in its
    // owner until Open closes it.
    m_current = source.get();
    return S_OK;
}

HRESULT CDSLibDVDSimplePreview::ConnectRenderers(IDSLibCnManager* pins)
{
    // Both kinds of output are required, and only the first of each is used. One video output and
    // no audio output gives E_FAIL before any connection is touched.
    if (pins->GetPinCount(DSLIB_PIN_VIDEO) < 1 || pins->GetPinCount(DSLIB_PIN_AUDIO) < 1)
        return E_FAIL;
    IPin* video = pins->GetPin(DSLIB_PIN_VIDEO, 0);
    if (!video)
        return E_FAIL;
    if (!m_video || !m_audio)
        return E_POINTER;
    HRESULT hr = m_audio->ConnectRenderer(pins->GetPin(DSLIB_PIN_AUDIO, 0));
    if (FAILED(hr))
        return hr;
    // An output that stayed connected through the navigation is connected anew.
    ComPtr<IPin> peer;
    if (SUCCEEDED(video->ConnectedTo(peer.Put()))) {
        IGraphBuilder* builder = m_graph->GraphBuilder();
        // Disconnect breaks only the pin it is given, so both ends of the connection need their
        // own call.
        builder->Disconnect(peer.Get());
        builder->Disconnect(video);
    }
    return m_video->ConnectRenderer(video, nullptr);
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::Apply()
{
    CAutoLock lock(m_lock);
    // Cleared first, so that a failure in a later step leaves stream changes refused until an
    // Apply succeeds.
    m_built = false;
    if (!m_current)
        return E_POINTER;
    // Filters reconnect only in a stopped graph.
    HRESULT hr = Stop();
    if (SUCCEEDED(hr))
        hr = m_current->DvdApply();
    IDSLibCnManager* pins = nullptr;
    // The pins are fetched again after DvdApply, because applying the navigation can give the
    // source new outputs.
    if (SUCCEEDED(hr))
        hr = m_current->GetCnManager(&pins);
    if (SUCCEEDED(hr))
        hr = ConnectRenderers(pins);
    if (FAILED(hr))
        return hr;
    m_built = true;
    return S_OK;
}

HRESULT CDSLibDVDSimplePreview::SetPosition(LONGLONG position)
{
    CAutoLock lock(m_lock);
    IMediaSeeking* seeking = m_graph ? m_graph->GetMediaSeeking() : nullptr;
    if (!seeking)
        return E_POINTER;
    // Only the current position is moved; the stop position stays as it was.
    return seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
}

HRESULT CDSLibDVDSimplePreview::GetPosition(LONGLONG* current, LONGLONG* duration)
{
    CAutoLock lock(m_lock);
    IMediaSeeking* seeking = m_graph ? m_graph->GetMediaSeeking() : nullptr;
    if (!seeking)
        return E_POINTER;
    if (current) {
        *current = 0;
        // The query's result is ignored: if it fails, the 0 written above normally stands and the
        // method still returns S_OK. A caller therefore cannot tell a failed query from position
        // 0.
        seeking->GetCurrentPosition(current);
    }
    if (duration) {
        *duration = 0;
        seeking->GetDuration(duration);
    }
    return S_OK;
}

HRESULT CDSLibDVDSimplePreview::Play()
{
    CAutoLock lock(m_lock);
    IMediaControl* control = m_graph ? m_graph->MediaControl() : nullptr;
    return control ? control->Run() : E_POINTER;
}

HRESULT CDSLibDVDSimplePreview::Stop()
{
    CAutoLock lock(m_lock);
    IMediaControl* control = m_graph ? m_graph->MediaControl() : nullptr;
    return control ? control->Stop() : E_POINTER;
}

HRESULT CDSLibDVDSimplePreview::Pause()
{
    CAutoLock lock(m_lock);
    IMediaControl* control = m_graph ? m_graph->MediaControl() : nullptr;
    return control ? control->Pause() : E_POINTER;
}
