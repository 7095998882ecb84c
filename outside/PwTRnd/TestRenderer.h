// "PW Test Renderer": a renderer that takes the types it is told to take
// (any type but a file's raw byte stream until it is told) and counts what
// it receives. Seeking it seeks its source, so a graph that ends in it can
// play a segment.
#pragma once

#include "DShowRenderer.h"
#include "DShowSeekingPassThrough.h"
#include "IDSLibTestRendererControl.h"

#include <atomic>
#include <memory>
#include <vector>

class CTestRenderer : public CBaseRenderer, public IDSLibTestRendererControl
{
public:
    explicit CTestRenderer(IUnknown* outer);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE AddAcceptedType(const AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE GetReceived(LONGLONG* samples, LONGLONG* bytes) override;

protected:
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT RenderSample(IMediaSample* sample) override;

private:
    CCritSec m_typesLock;
    std::vector<CMediaType> m_acceptedTypes;
    std::atomic<LONGLONG> m_samples{0};
    std::atomic<LONGLONG> m_bytes{0};
    std::unique_ptr<CFilterSeekingPassThrough> m_seeking;
};
