// The video renderer of a player's graph: picks the system renderer (VMR-7,
// VMR-9, then the plain video renderer), connects an upstream pin to it,
// takes it out of the graph and puts it back keeping the upstream
// connection, and lays out its window in the owner's window.
#pragma once

#include "DSLibBaseObject.h"
#include "DSLibGraph.h"
#include "DSLibRendererFilter.h"
#include "DSLibRendererInterfaces.h"

#include <dshow.h>

class CDSLibBaseVideoRenderer : public CDSLibBaseObject, public IDSLibBaseVideoRenderer
{
public:
    // Inserts the renderer into the graph at once; a failure shows later as
    // a missing renderer. The graph must outlive the wrapper.
    CDSLibBaseVideoRenderer(IUnknown* owner, CDSLibGraph* graph,
                            DSLibRendererFactory factory = DSLibCreateRendererFilter);
    // Gives back the message drain, hides the window and takes the renderer out.
    ~CDSLibBaseVideoRenderer() override;

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // With a media type a direct connection first, else intelligent connection.
    virtual HRESULT ConnectRenderer(IPin* upstream, const AM_MEDIA_TYPE* type);
    virtual HRESULT RemoveUpstream();
    virtual HRESULT RemoveRenderer();
    // Out of the graph and back, the renderer object and its upstream pin kept.
    virtual HRESULT DetachRenderer();
    virtual HRESULT ReattachRenderer();
    virtual HRESULT UpdateWindow();
    virtual HRESULT RecreateRenderer();
    virtual HRESULT BypassRenderer();
    virtual HRESULT RestoreRenderer();

    HRESULT STDMETHODCALLTYPE GetRendererClassId(GUID* clsid) override;
    HRESULT STDMETHODCALLTYPE CreateVideoWindow(HWND owner, LONG style, LONG left, LONG top, LONG width,
                                                LONG height) override;
    HRESULT STDMETHODCALLTYPE SetFullScreen(BOOL on, HWND drain) override;
    HRESULT STDMETHODCALLTYPE GetFullScreen(BOOL* on) override;
    HRESULT STDMETHODCALLTYPE GetVideoWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE GetCurrentImage(LONG* size, LONG* buffer) override;

    // The making and insertion of the renderer at construction.
    HRESULT GetCreationResult() const { return m_hrCreation; }
    // The filter that an intelligent connection put in front of the renderer.
    IBaseFilter* GetExtraFilter() const { return m_extraFilter.Get(); }
    bool IsConnected() const { return m_bConnected; }

private:
    HRESULT LayOutWindow();
    void HideWindow();
    // Added again when it left the graph, connected to the pin and laid out.
    HRESULT ReconnectRenderer(IPin* upstream);
    // A filter that the connection put between the pin and the renderer becomes the extra filter.
    void NoteExtraFilter(IPin* upstream);

    CDSLibGraph* m_pGraph;
    CCritSec m_lock;
    DSLibRendererFilter m_renderer;
    HRESULT m_hrCreation = E_FAIL;
    ComPtr<IBaseFilter> m_extraFilter;
    ComPtr<IPin> m_inputPeer;
    ComPtr<IPin> m_upstreamPin;
    HWND m_hOwner = nullptr;
    LONG m_style = 0x44000000;
    LONG m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    char m_caption[40] = {};
    wchar_t m_wideCaption[40] = {};
    HWND m_hSavedDrain = nullptr;
    HWND m_hGivenDrain = nullptr;
    bool m_bConnected = false;
};
