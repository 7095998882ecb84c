// The sound renderer of a player's graph: picks the system renderer
// (DirectSound, then waveOut) on first use, connects an upstream pin to it,
// takes it out of the graph and puts it back keeping the upstream connection
// and the volume and balance, and answers volume and balance.
#pragma once

#include "DSLibBaseObject.h"
#include "DSLibGraph.h"
#include "DSLibRendererFilter.h"
#include "DSLibRendererInterfaces.h"

#include <dshow.h>

class CDSLibBaseAudioRenderer : public CDSLibBaseObject, public IDSLibBaseAudioRenderer
{
public:
    // Operations run under the owner's lock when it gives one, else under the
    // wrapper's own. The graph (and the lock) must outlive the wrapper.
    CDSLibBaseAudioRenderer(IUnknown* owner, CDSLibGraph* graph, CCritSec* ownerLock = nullptr,
                            DSLibRendererFactory factory = DSLibCreateRendererFilter);
    ~CDSLibBaseAudioRenderer() override;

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    virtual HRESULT InsertRenderer();
    virtual HRESULT ConnectRenderer(IPin* upstream);
    // S_OK when a renderer exists, else E_POINTER.
    virtual HRESULT HasRenderer();
    // The renderer's clock becomes the graph's.
    virtual HRESULT UseAsClock();
    virtual HRESULT RemoveUpstream();
    virtual HRESULT RemoveRenderer();
    // Out of the graph (released) and back with the upstream pin, volume and balance kept.
    virtual HRESULT DetachRenderer();
    virtual HRESULT ReattachRenderer();
    // The input's peer connected again, with the pin's type or else the peer's connection type.
    virtual HRESULT ConnectPinDirect(IPin* pin);

    // Out of the graph and back, the renderer object, its input's peer,
    // volume and balance kept.
    HRESULT BypassRenderer();
    HRESULT RestoreRenderer();

    HRESULT STDMETHODCALLTYPE GetVolume(LONG* volume) override;
    HRESULT STDMETHODCALLTYPE SetVolume(LONG volume) override;
    HRESULT STDMETHODCALLTYPE GetBalance(LONG* balance) override;
    HRESULT STDMETHODCALLTYPE SetBalance(LONG balance) override;

    GUID GetRendererClassId() const { return m_renderer.ClassId(); }

private:
    CCritSec& Lock() { return m_pOwnerLock != nullptr ? *m_pOwnerLock : m_lock; }
    // The graph's, or null.
    IBasicAudio* BasicAudio() const { return m_pGraph != nullptr ? m_pGraph->GetBasicAudio() : nullptr; }
    void SaveVolumeAndBalance();
    void RestoreVolumeAndBalance();
    // Inserted again, connected to the pin, volume and balance restored.
    HRESULT ReconnectRenderer(IPin* upstream);

    CDSLibGraph* m_pGraph;
    CCritSec m_lock;
    CCritSec* m_pOwnerLock;
    DSLibRendererFilter m_renderer;
    ComPtr<IPin> m_inputPeer;
    ComPtr<IPin> m_upstreamPin;
    LONG m_savedVolume = 0;
    LONG m_savedBalance = 0;
};
