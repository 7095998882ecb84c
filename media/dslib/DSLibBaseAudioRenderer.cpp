/*
 * Owns a graph's audio renderer: creates it on demand, connects it and takes it out again, and
 * passes volume and balance to the graph. Two pairs of methods remove it for a while.
 * DetachRenderer releases the renderer and ReattachRenderer makes a new one; BypassRenderer keeps
 * the object for RestoreRenderer to put back. Each pair remembers the upstream pin in a member of
 * its own, along with a shared saved volume and balance. Public methods take the lock and call one
 * another while holding it, so it has to be recursive, as CCritSec is.
 */
#include "DSLibBaseAudioRenderer.h"

#include "DSLibGraphHelpers.h"
#include "DSLibPinOwner.h"
#include "DShowMediaType.h"

namespace {

// The DirectSound renderer, then the waveOut renderer.
const CLSID kAudioRenderers[] = {
    {0x79376820, 0x07D0, 0x11CF, {0xA2, 0x4D, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}},
    {0xE30629D1, 0x27E5, 0x11CE, {0x87, 0x5D, 0x00, 0x60, 0x8C, 0xB7, 0x80, 0x66}},
};
const wchar_t kRendererName[] = L"AudioRnd";

}  // namespace

CDSLibBaseAudioRenderer::CDSLibBaseAudioRenderer(IUnknown* owner, CDSLibGraph* graph, CCritSec* ownerLock,
                                                 DSLibRendererFactory factory)
    : CDSLibBaseObject(owner), m_pGraph(graph), m_factory(factory), m_pOwnerLock(ownerLock)
{
}

CDSLibBaseAudioRenderer::~CDSLibBaseAudioRenderer()
{
    // May still call into the graph and takes the lock, so both have to outlive this object.
    RemoveRenderer();
}

HRESULT STDMETHODCALLTYPE CDSLibBaseAudioRenderer::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CAutoLock lock(Lock());
    if (ppv != nullptr && riid == IID_IDSLibBaseAudioRenderer)
        return GetInterface(static_cast<IDSLibBaseAudioRenderer*>(this), ppv);
    return CDSLibBaseObject::NonDelegatingQueryInterface(riid, ppv);
}

// Takes no lock itself and uses m_pGraph unchecked when a renderer is held, so callers lock and
// test the graph first. The helper reports a filter that is in the graph as 0.
bool CDSLibBaseAudioRenderer::IsInGraph() const
{
    return m_renderer && DSLibIsFilterInGraph(m_renderer.Get(), m_pGraph->FilterGraph2()) == 0;
}

HRESULT CDSLibBaseAudioRenderer::RendererInput(ComPtr<IPin>& input) const
{
    if (!m_renderer)
        return E_POINTER;
    return DSLibGetInputPin(m_renderer.Get(), 0, input.Put());
}

// Null covers both cases: no renderer input, or an input that is not connected.
ComPtr<IPin> CDSLibBaseAudioRenderer::InputPeer() const
{
    ComPtr<IPin> input, peer;
    if (SUCCEEDED(RendererInput(input)))
        input->ConnectedTo(peer.Put());
    return peer;
}

HRESULT CDSLibBaseAudioRenderer::InsertRenderer()
{
    CAutoLock lock(Lock());
    if (m_pGraph == nullptr)
        return E_POINTER;
    if (m_pGraph->GraphBuilder() == nullptr)
        return E_NOINTERFACE;
    // A renderer that is already held is used again, which is how RestoreRenderer gets back the
    // one that BypassRenderer took out.
    if (!m_renderer) {
        HRESULT hr = E_FAIL;
        for (const CLSID& clsid : kAudioRenderers) {
            hr = m_factory(clsid, m_renderer.Put());
            // Success with a null pointer does not count, and the next class is tried. If none
            // works, the last error is returned, or E_FAIL when that last call claimed success.
            if (SUCCEEDED(hr) && m_renderer) {
                m_clsid = clsid;
                break;
            }
        }
        if (!m_renderer)
            return FAILED(hr) ? hr : E_FAIL;
    }
    if (IsInGraph())
        return S_OK;
    return m_pGraph->GraphBuilder()->AddFilter(m_renderer.Get(), kRendererName);
}

HRESULT CDSLibBaseAudioRenderer::ConnectRenderer(IPin* upstream)
{
    CAutoLock lock(Lock());
    if (upstream == nullptr)
        return E_POINTER;
    HRESULT hr = InsertRenderer();
    ComPtr<IPin> input;
    if (SUCCEEDED(hr))
        hr = RendererInput(input);
    if (FAILED(hr))
        return hr;
    IGraphBuilder* builder = m_pGraph->GraphBuilder();
    if (ComPtr<IPin> peer = InputPeer()) {
        // Already connected to this pin, so the connection is only renewed.
        if (DSLibIsSameObject(peer.Get(), upstream))
            return builder->Reconnect(input.Get());
        // In DirectShow, Disconnect releases only the pin it is given, so both ends have to be
        // disconnected before the input can take another connection.
        builder->Disconnect(peer.Get());
        builder->Disconnect(input.Get());
    }
    // Connect may put converting filters between the pins, unlike the direct connection in
    // ConnectPinDirect.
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
    // Fails with the query's error when the renderer offers no clock; the graph's clock is then
    // left as it was.
    HRESULT hr = m_renderer.As(IID_IReferenceClock, clock);
    ComPtr<IMediaFilter> graph;
    if (SUCCEEDED(hr))
        hr = m_pGraph->FilterGraph2()->QueryInterface(IID_IMediaFilter, graph.PutVoid());
    return SUCCEEDED(hr) ? graph->SetSyncSource(clock.Get()) : hr;
}

HRESULT CDSLibBaseAudioRenderer::RemoveUpstream()
{
    CAutoLock lock(Lock());
    ComPtr<IPin> input;
    if (m_pGraph == nullptr || !m_renderer || FAILED(RendererInput(input)))
        return E_FAIL;
    return m_pGraph->RemoveUpstreamChain(input.Get());
}

HRESULT CDSLibBaseAudioRenderer::RemoveRenderer()
{
    CAutoLock lock(Lock());
    if (!m_renderer)
        return S_FALSE;
    if (m_pGraph != nullptr && IsInGraph())
        m_pGraph->GraphBuilder()->RemoveFilter(m_renderer.Get());
    // Released even when the filter was not in the graph, so the next InsertRenderer creates a new
    // one.
    m_renderer.Reset();
    return S_OK;
}

// Has to run while the renderer is still in the graph, because the graph's IBasicAudio works
// through it. Without that interface the earlier saved values stay.
void CDSLibBaseAudioRenderer::SaveVolumeAndBalance()
{
    if (IBasicAudio* audio = m_pGraph->GetBasicAudio()) {
        audio->get_Volume(&m_savedVolume);
        audio->get_Balance(&m_savedBalance);
    }
}

void CDSLibBaseAudioRenderer::RestoreVolumeAndBalance()
{
    if (IBasicAudio* audio = m_pGraph->GetBasicAudio()) {
        audio->put_Volume(m_savedVolume);
        audio->put_Balance(m_savedBalance);
    }
}

HRESULT CDSLibBaseAudioRenderer::DetachRenderer()
{
    CAutoLock lock(Lock());
    if (m_pGraph == nullptr || !IsInGraph())
        return S_FALSE;
    // Read before RemoveFilter, which breaks the connection. If the input was unconnected this is
    // null, and ReattachRenderer will then do nothing and return S_FALSE.
    m_upstreamPin = InputPeer();
    SaveVolumeAndBalance();
    m_pGraph->GraphBuilder()->RemoveFilter(m_renderer.Get());
    m_renderer.Reset();
    return S_OK;
}

HRESULT CDSLibBaseAudioRenderer::ReattachRenderer()
{
    CAutoLock lock(Lock());
    if (!m_upstreamPin)
        return S_FALSE;
    HRESULT hr = InsertRenderer();
    ComPtr<IPin> input;
    if (SUCCEEDED(hr))
        hr = RendererInput(input);
    if (SUCCEEDED(hr))
        hr = m_pGraph->GraphBuilder()->Connect(m_upstreamPin.Get(), input.Get());
    // The new renderer starts with its own levels, so the saved ones are applied once it is
    // connected.
    if (SUCCEEDED(hr))
        RestoreVolumeAndBalance();
    // Forgotten on failure too: there is one attempt for each detach, and a further call returns
    // S_FALSE.
    m_upstreamPin.Reset();
    return hr;
}

HRESULT CDSLibBaseAudioRenderer::ConnectPinDirect(IPin* pin)
{
    CAutoLock lock(Lock());
    ComPtr<IPin> input;
    if (m_pGraph == nullptr || FAILED(RendererInput(input)))
        return E_POINTER;
    ComPtr<IPin> peer = InputPeer();
    if (!peer)
        return pin != nullptr ? m_pGraph->GraphBuilder()->ConnectDirect(pin, input.Get(), nullptr) : S_FALSE;
    // Keeps the media type of the present connection, so that the same connection can be made
    // again if the new pin is refused.
    AM_MEDIA_TYPE type = {};
    const bool bHasType = SUCCEEDED(peer->ConnectionMediaType(&type));
    IGraphBuilder* builder = m_pGraph->GraphBuilder();
    builder->Disconnect(peer.Get());
    builder->Disconnect(input.Get());
    // A null pin takes the failure path on purpose, which reconnects the old peer.
    HRESULT hr = pin != nullptr ? builder->ConnectDirect(pin, input.Get(), nullptr) : E_FAIL;
    // The result is now that of the reconnection, so success can also mean that the old pin is
    // back rather than that the new one is connected.
    if (FAILED(hr))
        hr = builder->ConnectDirect(peer.Get(), input.Get(), bHasType ? &type : nullptr);
    // ConnectionMediaType allocates the format block for the caller, who has to free it.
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
    ComPtr<IPin> input;
    HRESULT hr = RendererInput(input);
    if (SUCCEEDED(hr)) {
        // Stored before disconnecting, since the peer cannot be found afterwards. The reference
        // keeps the pin alive until RestoreRenderer.
        m_inputPeer = InputPeer();
        if (m_inputPeer)
            m_pGraph->GraphBuilder()->Disconnect(m_inputPeer.Get());
        m_pGraph->GraphBuilder()->Disconnect(input.Get());
        hr = m_pGraph->GraphBuilder()->RemoveFilter(m_renderer.Get());
    }
    // A renderer that could not be taken out properly is not kept; RestoreRenderer then gets a new
    // one through InsertRenderer.
    if (FAILED(hr))
        m_renderer.Reset();
    return hr;
}

HRESULT CDSLibBaseAudioRenderer::RestoreRenderer()
{
    CAutoLock lock(Lock());
    if (m_pGraph == nullptr || !m_inputPeer)
        return S_FALSE;
    HRESULT hr = InsertRenderer();
    ComPtr<IPin> input;
    if (SUCCEEDED(hr))
        hr = RendererInput(input);
    if (SUCCEEDED(hr))
        hr = m_pGraph->GraphBuilder()->Connect(m_inputPeer.Get(), input.Get());
    if (SUCCEEDED(hr))
        RestoreVolumeAndBalance();
    // Cleared whatever the outcome, so a second call without another bypass returns S_FALSE.
    m_inputPeer.Reset();
    return hr;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseAudioRenderer::GetVolume(LONG* volume)
{
    CAutoLock lock(Lock());
    if (volume == nullptr)
        return E_POINTER;
    // Volume and balance go through the graph's IBasicAudio and not through m_renderer, so this
    // also works when this object holds no renderer. E_FAIL means no graph or no such interface.
    IBasicAudio* audio = m_pGraph != nullptr ? m_pGraph->GetBasicAudio() : nullptr;
    return audio != nullptr ? audio->get_Volume(volume) : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseAudioRenderer::SetVolume(LONG volume)
{
    CAutoLock lock(Lock());
    IBasicAudio* audio = m_pGraph != nullptr ? m_pGraph->GetBasicAudio() : nullptr;
    return audio != nullptr ? audio->put_Volume(volume) : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseAudioRenderer::GetBalance(LONG* balance)
{
    CAutoLock lock(Lock());
    if (balance == nullptr)
        return E_POINTER;
    IBasicAudio* audio = m_pGraph != nullptr ? m_pGraph->GetBasicAudio() : nullptr;
    return audio != nullptr ? audio->get_Balance(balance) : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseAudioRenderer::SetBalance(LONG balance)
{
    CAutoLock lock(Lock());
    IBasicAudio* audio = m_pGraph != nullptr ? m_pGraph->GetBasicAudio() : nullptr;
    return audio != nullptr ? audio->put_Balance(balance) : E_FAIL;
}
