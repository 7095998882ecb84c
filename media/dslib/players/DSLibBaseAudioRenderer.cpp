/*
 * Manages the one audio renderer filter of a graph: inserting it, connecting it, and taking it out
 * and putting it back. Two pairs of calls belong together: DetachRenderer with ReattachRenderer,
 * and BypassRenderer with RestoreRenderer; each pair remembers the upstream pin in its own field,
 * and both share the saved volume and balance. Volume and balance go through the graph's audio
 * interface, not through the filter itself. Public operations nest, so the lock they share must
 * let its own thread enter again.
 */
#include "DSLibBaseAudioRenderer.h"

#include "DSLibPinOwner.h"
#include "DShowMediaType.h"

namespace {

// The DirectSound renderer, then the waveOut renderer.
const CLSID kAudioRenderers[] = {
    {0x79376820, 0x07D0, 0x11CF, {0xA2, 0x4D, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}},
    {0xE30629D1, 0x27E5, 0x11CE, {0x87, 0x5D, 0x00, 0x60, 0x8C, 0xB7, 0x80, 0x66}},
};

}  // namespace

CDSLibBaseAudioRenderer::CDSLibBaseAudioRenderer(IUnknown* owner, CDSLibGraph* graph, CCritSec* ownerLock,
                                                 DSLibRendererFactory factory)
    : CDSLibBaseObject(owner),
      m_pGraph(graph),
      m_pOwnerLock(ownerLock),
      m_renderer(graph, kAudioRenderers, L"AudioRnd", factory)
{
}

CDSLibBaseAudioRenderer::~CDSLibBaseAudioRenderer()
{
    // Takes the lock once more, so an owner's lock must still exist when the wrapper is destroyed.
    RemoveRenderer();
}

HRESULT STDMETHODCALLTYPE CDSLibBaseAudioRenderer::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CAutoLock lock(Lock());
    if (ppv != nullptr && riid == IID_IDSLibBaseAudioRenderer)
        return GetInterface(static_cast<IDSLibBaseAudioRenderer*>(this), ppv);
    return CDSLibBaseObject::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CDSLibBaseAudioRenderer::InsertRenderer()
{
    CAutoLock lock(Lock());
    if (m_pGraph == nullptr)
        return E_POINTER;
    if (m_pGraph->GraphBuilder() == nullptr)
        return E_NOINTERFACE;
    return m_renderer.Insert();
}

HRESULT CDSLibBaseAudioRenderer::ConnectRenderer(IPin* upstream)
{
    CAutoLock lock(Lock());
    if (upstream == nullptr)
        return E_POINTER;
    // Also checks the graph and its builder, which is why the builder is used below without a
    // test.
    HRESULT hr = InsertRenderer();
    ComPtr<IPin> input;
    if (SUCCEEDED(hr))
        hr = m_renderer.Input(input);
    if (FAILED(hr))
        return hr;
    IGraphBuilder* builder = m_pGraph->GraphBuilder();
    if (ComPtr<IPin> peer = m_renderer.InputPeer()) {
        // The input already hangs on this pin, so the existing connection is only renewed.
        if (DSLibIsSameObject(peer.Get(), upstream))
            return builder->Reconnect(input.Get());
        // The graph's Disconnect releases one pin at a time, so both ends must be called before
        // the input is free for a new peer.
        builder->Disconnect(peer.Get());
        builder->Disconnect(input.Get());
    }
    return builder->Connect(upstream, input.Get());
}

HRESULT CDSLibBaseAudioRenderer::HasRenderer()
{
    CAutoLock lock(Lock());
    return m_renderer ? S_OK : E_POINTER;
}

HRESULT CDSLibBaseAudioRenderer::UseAsClock()
{
    CAutoLock lock(Lock());
    if (m_pGraph == nullptr || !m_renderer || m_pGraph->FilterGraph2() == nullptr)
        return E_POINTER;
    ComPtr<IReferenceClock> clock;
    // Only a renderer that offers a reference clock can serve; otherwise the query's error is
    // returned and the graph keeps its clock.
    HRESULT hr = ComPtr<IBaseFilter>(m_renderer.Get()).As(IID_IReferenceClock, clock);
    ComPtr<IMediaFilter> graph;
    if (SUCCEEDED(hr))
        hr = m_pGraph->FilterGraph2()->QueryInterface(IID_IMediaFilter, graph.PutVoid());
    return SUCCEEDED(hr) ? graph->SetSyncSource(clock.Get()) : hr;
}

HRESULT CDSLibBaseAudioRenderer::RemoveUpstream()
{
    CAutoLock lock(Lock());
    ComPtr<IPin> input;
    // The input pin is where the walk upstream begins, so without a renderer there is nothing to
    // remove.
    if (m_pGraph == nullptr || FAILED(m_renderer.Input(input)))
        return E_FAIL;
    return m_pGraph->RemoveUpstreamChain(input.Get());
}

HRESULT CDSLibBaseAudioRenderer::RemoveRenderer()
{
    CAutoLock lock(Lock());
    if (!m_renderer)
        return S_FALSE;
    m_renderer.RemoveFromGraph(true);
    return S_OK;
}

void CDSLibBaseAudioRenderer::SaveVolumeAndBalance()
{
    // Without an audio interface the values saved earlier stay, at first 0 for both.
    if (IBasicAudio* audio = BasicAudio()) {
        audio->get_Volume(&m_savedVolume);
        audio->get_Balance(&m_savedBalance);
    }
}

void CDSLibBaseAudioRenderer::RestoreVolumeAndBalance()
{
    if (IBasicAudio* audio = BasicAudio()) {
        audio->put_Volume(m_savedVolume);
        audio->put_Balance(m_savedBalance);
    }
}

HRESULT CDSLibBaseAudioRenderer::ReconnectRenderer(IPin* upstream)
{
    // The levels are put back only after the connection succeeds, when the renderer is in the
    // graph again.
    const HRESULT hr = m_renderer.InsertAndConnect(upstream);
    if (SUCCEEDED(hr))
        RestoreVolumeAndBalance();
    return hr;
}

HRESULT CDSLibBaseAudioRenderer::DetachRenderer()
{
    CAutoLock lock(Lock());
    if (!m_renderer.IsInGraph())
        return S_FALSE;
    // The peer and the levels must be read before the removal, which breaks the connection. An
    // unconnected renderer leaves a null pin here, and ReattachRenderer then answers S_FALSE.
    m_upstreamPin = m_renderer.InputPeer();
    SaveVolumeAndBalance();
    m_renderer.RemoveFromGraph(true);
    return S_OK;
}

HRESULT CDSLibBaseAudioRenderer::ReattachRenderer()
{
    CAutoLock lock(Lock());
    if (!m_upstreamPin)
        return S_FALSE;
    const HRESULT hr = ReconnectRenderer(m_upstreamPin.Get());
    // The pin is dropped after a failure too, so a second call returns S_FALSE instead of trying
    // again.
    m_upstreamPin.Reset();
    return hr;
}

HRESULT CDSLibBaseAudioRenderer::ConnectPinDirect(IPin* pin)
{
    CAutoLock lock(Lock());
    ComPtr<IPin> input;
    if (m_pGraph == nullptr || !m_renderer || FAILED(m_renderer.Input(input)))
        return E_POINTER;
    IGraphBuilder* builder = m_pGraph->GraphBuilder();
    ComPtr<IPin> peer = m_renderer.InputPeer();
    // With no peer there is nothing to fall back to: the pin is connected directly, or S_FALSE is
    // returned for a null pin.
    if (!peer)
        return pin != nullptr ? builder->ConnectDirect(pin, input.Get(), nullptr) : S_FALSE;
    AM_MEDIA_TYPE type = {};
    // The type is copied before the disconnect, because a pin without a connection has none to
    // report.
    const bool bHasType = SUCCEEDED(peer->ConnectionMediaType(&type));
    builder->Disconnect(peer.Get());
    builder->Disconnect(input.Get());
    // A null pin counts as a failed attempt, which leads straight to the old peer being connected
    // again.
    HRESULT hr = pin != nullptr ? builder->ConnectDirect(pin, input.Get(), nullptr) : E_FAIL;
    // The result is then that of the old connection, so success means the input has a peer, not
    // that it is the given pin.
    if (FAILED(hr))
        hr = builder->ConnectDirect(peer.Get(), input.Get(), bHasType ? &type : nullptr);
    if (bHasType)
        FreeMediaType(type);
    return hr;
}

HRESULT CDSLibBaseAudioRenderer::BypassRenderer()
{
    CAutoLock lock(Lock());
    if (m_pGraph == nullptr || !m_renderer)
        return S_FALSE;
    SaveVolumeAndBalance();
    // Bypass fills in the peer that RestoreRenderer needs; without one, that call returns S_FALSE.
    return m_renderer.Bypass(m_inputPeer);
}

HRESULT CDSLibBaseAudioRenderer::RestoreRenderer()
{
    CAutoLock lock(Lock());
    if (m_pGraph == nullptr || !m_inputPeer)
        return S_FALSE;
    const HRESULT hr = ReconnectRenderer(m_inputPeer.Get());
    // One attempt per bypass: the peer is forgotten whatever the result.
    m_inputPeer.Reset();
    return hr;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseAudioRenderer::GetVolume(LONG* volume)
{
    CAutoLock lock(Lock());
    IBasicAudio* audio = BasicAudio();
    // A null pointer is reported before a missing audio interface: E_POINTER for the first, E_FAIL
    // for the second.
    return volume == nullptr ? E_POINTER : audio != nullptr ? audio->get_Volume(volume) : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseAudioRenderer::SetVolume(LONG volume)
{
    CAutoLock lock(Lock());
    IBasicAudio* audio = BasicAudio();
    return audio != nullptr ? audio->put_Volume(volume) : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseAudioRenderer::GetBalance(LONG* balance)
{
    CAutoLock lock(Lock());
    IBasicAudio* audio = BasicAudio();
    return balance == nullptr ? E_POINTER : audio != nullptr ? audio->get_Balance(balance) : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseAudioRenderer::SetBalance(LONG balance)
{
    CAutoLock lock(Lock());
    IBasicAudio* audio = BasicAudio();
    return audio != nullptr ? audio->put_Balance(balance) : E_FAIL;
}
