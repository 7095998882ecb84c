/*
 * Manages a graph's video renderer together with the window it draws in. The renderer is inserted
 * on construction; CreateVideoWindow stores the owner, style and rectangle, and each later
 * connection applies them again through LayOutWindow, so window and connection may come in either
 * order. When the graph puts a converting filter before the renderer, that filter is remembered
 * and removed along with it. DetachRenderer pairs with ReattachRenderer and BypassRenderer with
 * RestoreRenderer, each pair with its own remembered pin. Public calls nest under one lock, which
 * must let its own thread enter again.
 */
#include "DSLibBaseVideoRenderer.h"

#include "DSLibGraphHelpers.h"
#include "DSLibPinOwner.h"

#include <rpc.h>

#include <iterator>

namespace {

// VMR-7, VMR-9, then the plain video renderer.
const CLSID kVideoRenderers[] = {
    {0xB87BEB7B, 0x8D29, 0x423F, {0xAE, 0x4D, 0x65, 0x82, 0xC1, 0x01, 0x75, 0xAC}},
    {0x51B4ABF3, 0x748F, 0x4E3B, {0xA2, 0x76, 0xC8, 0x28, 0x33, 0x0E, 0x92, 0x6A}},
    {0x70E102B0, 0x5556, 0x11CE, {0x97, 0xC0, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}},
};
// Used when CreateVideoWindow is given style 0.
const LONG kDefaultWindowStyle = 0x46000000;

}  // namespace

CDSLibBaseVideoRenderer::CDSLibBaseVideoRenderer(IUnknown* owner, CDSLibGraph* graph, DSLibRendererFactory factory)
    : CDSLibBaseObject(owner), m_pGraph(graph), m_renderer(graph, kVideoRenderers, L"VideoRnd", factory)
{
    CAutoLock lock(m_lock);
    // A constructor cannot return a result, so it is kept in a member.
    m_hrCreation = m_renderer.Insert();
}

CDSLibBaseVideoRenderer::~CDSLibBaseVideoRenderer()
{
    CAutoLock lock(m_lock);
    if (IVideoWindow* window = m_pGraph != nullptr ? m_pGraph->GetVideoWindow() : nullptr) {
        // The earlier message drain is put back while the window can still be reached, before the
        // renderer leaves the graph.
        if (m_hSavedDrain != nullptr)
            window->put_MessageDrain(reinterpret_cast<OAHWND>(m_hSavedDrain));
        HideWindow();
    }
    RemoveRenderer();
}

HRESULT STDMETHODCALLTYPE CDSLibBaseVideoRenderer::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CAutoLock lock(m_lock);
    if (ppv != nullptr && riid == IID_IDSLibBaseVideoRenderer)
        return GetInterface(static_cast<IDSLibBaseVideoRenderer*>(this), ppv);
    return CDSLibBaseObject::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CDSLibBaseVideoRenderer::ConnectRenderer(IPin* upstream, const AM_MEDIA_TYPE* type)
{
    CAutoLock lock(m_lock);
    if (m_pGraph == nullptr || m_pGraph->GraphBuilder() == nullptr || upstream == nullptr)
        return E_POINTER;
    // A new connection makes pins remembered by a detach or bypass obsolete; a later reattach or
    // restore then returns S_FALSE.
    m_inputPeer.Reset();
    m_upstreamPin.Reset();
    HRESULT hr = m_renderer.Insert();
    ComPtr<IPin> input;
    if (SUCCEEDED(hr))
        hr = m_renderer.Input(input);
    if (FAILED(hr))
        return hr;
    // The filter put in for the previous connection goes first, so that it does not stay behind
    // unused in the graph.
    DSLibRemoveFromGraph(m_pGraph, m_extraFilter.Get());
    m_extraFilter.Reset();

    IGraphBuilder* builder = m_pGraph->GraphBuilder();
    // With a type, a direct connection is tried first. E_FAIL stands for "not tried", so a call
    // without a type goes straight to Connect, which may put filters in between.
    hr = type != nullptr ? builder->ConnectDirect(upstream, input.Get(), type) : E_FAIL;
    if (FAILED(hr))
        hr = builder->Connect(upstream, input.Get());
    if (FAILED(hr))
        return hr;

    NoteExtraFilter(upstream);
    // S_FALSE counts as success here: with no owner window set yet, the renderer is still marked
    // connected. A failed layout does not fail the connection.
    if (SUCCEEDED(LayOutWindow()))
        m_bConnected = true;
    return S_OK;
}

// Finds out whether Connect put a filter in between by comparing the renderer's actual peer with
// the pin that was asked for. If they are the same pin, m_extraFilter is left unchanged.
void CDSLibBaseVideoRenderer::NoteExtraFilter(IPin* upstream)
{
    ComPtr<IPin> peer = m_renderer.InputPeer();
    if (!peer || DSLibIsSameObject(peer.Get(), upstream))
        return;
    PIN_INFO info = {};
    // QueryPinInfo hands over a counted reference to the filter; adopting it avoids both a leak
    // and a second count.
    if (SUCCEEDED(peer->QueryPinInfo(&info)))
        m_extraFilter = ComPtr<IBaseFilter>::Adopt(info.pFilter);
}

HRESULT CDSLibBaseVideoRenderer::RemoveUpstream()
{
    CAutoLock lock(m_lock);
    ComPtr<IPin> input;
    if (m_pGraph == nullptr || FAILED(m_renderer.Input(input)))
        return E_FAIL;
    return m_pGraph->RemoveUpstreamChain(input.Get());
}

HRESULT CDSLibBaseVideoRenderer::RemoveRenderer()
{
    CAutoLock lock(m_lock);
    if (m_pGraph == nullptr || m_pGraph->GraphBuilder() == nullptr)
        return E_NOINTERFACE;
    if (!m_renderer)
        return S_FALSE;
    // The window is hidden while the renderer is still in the graph, since HideWindow does nothing
    // without one.
    HideWindow();
    m_renderer.RemoveFromGraph(true);
    DSLibRemoveFromGraph(m_pGraph, m_extraFilter.Get());
    m_extraFilter.Reset();
    m_bConnected = false;
    return S_OK;
}

HRESULT CDSLibBaseVideoRenderer::DetachRenderer()
{
    CAutoLock lock(m_lock);
    if (!m_renderer.IsInGraph())
        return S_FALSE;
    // Must be read before the removal, which breaks the connection.
    m_upstreamPin = m_renderer.InputPeer();
    if (m_extraFilter) {
        // The filter put in between leaves with the renderer: the pin that fed
        // it is the one to connect again, through a filter put in anew.
        ComPtr<IPin> extraInput;
        // Cleared first, so a failure below leaves no pin, and ReattachRenderer returns S_FALSE
        // rather than connecting to the filter that is leaving.
        m_upstreamPin.Reset();
        if (SUCCEEDED(DSLibGetInputPin(m_extraFilter.Get(), 0, extraInput.Put())))
            extraInput->ConnectedTo(m_upstreamPin.Put());
    }
    HideWindow();
    // With false the renderer object is kept, as ReattachRenderer needs it; RemoveRenderer passes
    // true and lets it go.
    m_renderer.RemoveFromGraph(false);
    DSLibRemoveFromGraph(m_pGraph, m_extraFilter.Get());
    m_extraFilter.Reset();
    return S_OK;
}

HRESULT CDSLibBaseVideoRenderer::ReconnectRenderer(IPin* upstream)
{
    // Shared by the ways back into the graph. Connecting may put in a new filter, so it is noted
    // again; the layout's result is ignored, because the connection is what counts.
    const HRESULT hr = m_renderer.InsertAndConnect(upstream);
    if (FAILED(hr))
        return hr;
    NoteExtraFilter(upstream);
    LayOutWindow();
    return hr;
}

HRESULT CDSLibBaseVideoRenderer::ReattachRenderer()
{
    CAutoLock lock(m_lock);
    // Acts only after a detach that found a pin, and only while the renderer is still out of the
    // graph.
    if (!m_renderer || !m_upstreamPin || m_renderer.IsInGraph())
        return S_FALSE;
    const HRESULT hr = ReconnectRenderer(m_upstreamPin.Get());
    if (FAILED(hr)) {
        // The next operation makes a new renderer.
        m_renderer.RemoveFromGraph(true);
        return hr;
    }
    m_upstreamPin.Reset();
    return S_OK;
}

HRESULT CDSLibBaseVideoRenderer::UpdateWindow()
{
    CAutoLock lock(m_lock);
    if (m_pGraph == nullptr || m_pGraph->GetVideoWindow() == nullptr)
        return E_POINTER;
    return LayOutWindow();
}

HRESULT CDSLibBaseVideoRenderer::RecreateRenderer()
{
    CAutoLock lock(m_lock);
    if (m_pGraph == nullptr || !m_renderer)
        return E_POINTER;
    // The peer may be the output of the extra filter, which stays in the graph. Reconnecting to
    // that same pin leaves m_extraFilter as it was, and it still names the right filter.
    ComPtr<IPin> peer = m_renderer.InputPeer();
    // False keeps the object, so the same renderer is taken out and inserted again.
    m_renderer.RemoveFromGraph(false);
    if (!peer)
        return m_renderer.Insert();
    return ReconnectRenderer(peer.Get());
}

HRESULT CDSLibBaseVideoRenderer::BypassRenderer()
{
    CAutoLock lock(m_lock);
    if (m_pGraph == nullptr || !m_renderer)
        return S_FALSE;
    // Bypass fills in the peer for RestoreRenderer; the window settings need no saving, as they
    // stay in the members.
    return m_renderer.Bypass(m_inputPeer);
}

HRESULT CDSLibBaseVideoRenderer::RestoreRenderer()
{
    CAutoLock lock(m_lock);
    if (m_pGraph == nullptr || !m_inputPeer)
        return S_FALSE;
    const HRESULT hr = ReconnectRenderer(m_inputPeer.Get());
    // Forgotten after a failure too, so a second call returns S_FALSE.
    m_inputPeer.Reset();
    return hr;
}

// Applies the stored settings to the graph's window, stopping at the first failure. S_FALSE means
// it is too early: no window interface, no connected input or no owner.
HRESULT CDSLibBaseVideoRenderer::LayOutWindow()
{
    IVideoWindow* window = m_pGraph != nullptr ? m_pGraph->GetVideoWindow() : nullptr;
    if (window == nullptr || !m_renderer.InputPeer() || m_hOwner == nullptr)
        return S_FALSE;
    // The owner comes before the position, which is then relative to the owner's client area, and
    // showing comes last, so the window does not appear in the wrong place.
    HRESULT hr = window->put_Owner(reinterpret_cast<OAHWND>(m_hOwner));
    if (SUCCEEDED(hr))
        hr = window->put_WindowStyle(m_style);
    if (SUCCEEDED(hr))
        hr = window->SetWindowPosition(m_left, m_top, m_width, m_height);
    if (SUCCEEDED(hr))
        hr = window->put_Visible(OATRUE);
    return hr;
}

void CDSLibBaseVideoRenderer::HideWindow()
{
    IVideoWindow* window = m_pGraph != nullptr ? m_pGraph->GetVideoWindow() : nullptr;
    if (window == nullptr || !m_renderer)
        return;
    // Hidden before it loses its owner; otherwise it could appear as a window of its own on the
    // desktop.
    window->put_Visible(OAFALSE);
    window->put_Owner(0);
}

HRESULT STDMETHODCALLTYPE CDSLibBaseVideoRenderer::GetRendererClassId(GUID* clsid)
{
    CAutoLock lock(m_lock);
    if (clsid == nullptr)
        return E_POINTER;
    *clsid = m_renderer.ClassId();
    // A null class id means that no renderer has been chosen, reported as S_FALSE with the id
    // still written.
    return *clsid == GUID_NULL ? S_FALSE : S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseVideoRenderer::CreateVideoWindow(HWND owner, LONG style, LONG left, LONG top,
                                                                     LONG width, LONG height)
{
    CAutoLock lock(m_lock);
    IVideoWindow* window = m_pGraph != nullptr ? m_pGraph->GetVideoWindow() : nullptr;
    if (window == nullptr)
        return E_FAIL;
    // The settings are stored before anything can fail, so a later connection or UpdateWindow can
    // still apply them.
    m_hOwner = owner;
    m_style = style != 0 ? style : kDefaultWindowStyle;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    HRESULT hr = m_renderer.Insert();
    if (FAILED(hr))
        return hr;
    // Without a connected input this returns S_FALSE, which is not a failure: the caption is still
    // set, and ConnectRenderer lays the window out later.
    hr = LayOutWindow();
    if (FAILED(hr))
        return hr;

    // The window gets a fresh UUID as its caption, 36 characters of text, so that GetVideoWindow
    // can find it by name without meeting another window.
    UUID uuid;
    UuidCreate(&uuid);
    RPC_CSTR text = nullptr;
    if (UuidToStringA(&uuid, &text) != RPC_S_OK || text == nullptr)
        return -1;
    // Copies at most the buffer's size less one and ends the text with a null, so the RPC string
    // can be freed right after.
    lstrcpynA(m_caption, reinterpret_cast<const char*>(text), static_cast<int>(sizeof(m_caption)));
    RpcStringFreeA(&text);
    MultiByteToWideChar(CP_ACP, 0, m_caption, -1, m_wideCaption, static_cast<int>(std::size(m_wideCaption)));
    BSTR caption = SysAllocString(m_wideCaption);
    hr = window->put_Caption(caption);
    SysFreeString(caption);
    return hr;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseVideoRenderer::SetFullScreen(BOOL on, HWND drain)
{
    CAutoLock lock(m_lock);
    IVideoWindow* window = m_pGraph != nullptr ? m_pGraph->GetVideoWindow() : nullptr;
    if (window == nullptr)
        return E_FAIL;
    if (!on) {
        const HRESULT hr = window->put_FullScreenMode(OAFALSE);
        if (m_hSavedDrain != nullptr) {
            window->put_MessageDrain(reinterpret_cast<OAHWND>(m_hSavedDrain));
            m_hSavedDrain = nullptr;
        } else {
            window->put_MessageDrain(reinterpret_cast<OAHWND>(drain));
            m_hSavedDrain = drain;
        }
        return hr;
    }
    LONG mode = OAFALSE;
    // Already full screen: returning here keeps the saved drain from being overwritten with the
    // full-screen one.
    if (SUCCEEDED(window->get_FullScreenMode(&mode)) && mode == OATRUE)
        return S_FALSE;
    // The drain is found before anything changes: without one, nothing does.
    if (drain == nullptr)
        drain = m_hGivenDrain;
    // A call without a drain uses the one given last time; E_HANDLE means there has been none so
    // far.
    if (drain == nullptr)
        return E_HANDLE;
    OAHWND current = 0;
    window->get_MessageDrain(&current);
    // Kept so that leaving full screen, or the destructor, can send the window's messages back to
    // where they went before.
    m_hSavedDrain = reinterpret_cast<HWND>(current);
    window->put_MessageDrain(reinterpret_cast<OAHWND>(drain));
    m_hGivenDrain = drain;
    return window->put_FullScreenMode(OATRUE);
}

HRESULT STDMETHODCALLTYPE CDSLibBaseVideoRenderer::GetFullScreen(BOOL* on)
{
    CAutoLock lock(m_lock);
    if (on == nullptr)
        return E_POINTER;
    IVideoWindow* window = m_pGraph != nullptr ? m_pGraph->GetVideoWindow() : nullptr;
    if (window == nullptr)
        return E_FAIL;
    // The automation value for true is -1, so the comparison below turns it into a plain BOOL of
    // 1. Starting from OAFALSE gives the caller a defined answer if the query fails without
    // writing.
    LONG mode = OAFALSE;
    const HRESULT hr = window->get_FullScreenMode(&mode);
    *on = mode == OATRUE;
    return hr;
}

// Looks among the owner's child windows for the caption made by CreateVideoWindow. Until that call
// has set one, no search is made and the result is E_FAIL with a null window.
HRESULT STDMETHODCALLTYPE CDSLibBaseVideoRenderer::GetVideoWindow(HWND* window)
{
    CAutoLock lock(m_lock);
    if (window == nullptr)
        return E_POINTER;
    *window = m_caption[0] != '\0' ? FindWindowExA(m_hOwner, nullptr, nullptr, m_caption) : nullptr;
    return *window != nullptr ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseVideoRenderer::GetCurrentImage(LONG* size, LONG* buffer)
{
    CAutoLock lock(m_lock);
    if (size == nullptr || !m_renderer)
        return E_POINTER;
    ComPtr<IBasicVideo> video;
    // Asks the renderer filter itself rather than the graph, so the image comes from this
    // renderer.
    const HRESULT hr = ComPtr<IBaseFilter>(m_renderer.Get()).As(IID_IBasicVideo, video);
    if (FAILED(hr))
        return hr;
    // The buffer is passed on unchecked, because a null one is how a caller asks for the size
    // needed.
    return video->GetCurrentImage(size, buffer);
}
