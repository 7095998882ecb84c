/*
 * Ends a graph by counting samples and payload bytes instead of presenting them. AddAcceptedType
 * builds a list of patterns that CheckMediaType consults when a type is proposed; RenderSample
 * updates the counters that GetReceived reads. The list is guarded by a lock, while the counters
 * are atomics and need none.
 */
#include "TestRenderer.h"

#include "FilterModule.h"

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_DSLibTestRenderer, &CreateModuleObject<CTestRenderer>},
};
const int g_FilterModuleClassCount = 1;

// The base class is constructed first, so the owner and pin handed to the seeking object already
// exist.
CTestRenderer::CTestRenderer(IUnknown* outer)
    : CBaseRenderer(L"PW Test Renderer", outer, CLSID_DSLibTestRenderer),
      m_seeking(std::make_unique<CFilterSeekingPassThrough>(*GetOwner(), *GetPin(0)))
{
}

HRESULT STDMETHODCALLTYPE CTestRenderer::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IDSLibTestRendererControl)
        return GetInterface(static_cast<IDSLibTestRendererControl*>(this), ppv);
    if (ppv && riid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(m_seeking.get()), ppv);
    return CBaseRenderer::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CTestRenderer::AddAcceptedType(const AM_MEDIA_TYPE* type)
{
    if (!type)
        return E_POINTER;
    CAutoLock lock(m_typesLock);
    try {
        m_acceptedTypes.emplace_back(*type);
    } catch (...) {
        // An exception must not cross the COM boundary, so it becomes an HRESULT.
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestRenderer::GetReceived(LONGLONG* samples, LONGLONG* bytes)
{
    if (!samples || !bytes)
        return E_POINTER;
    *samples = m_samples;
    *bytes = m_bytes;
    return S_OK;
}

HRESULT CTestRenderer::CheckMediaType(const AM_MEDIA_TYPE& type)
{
    CAutoLock lock(m_typesLock);
    // A file's raw bytes are for a parser, not a stream to render.
    if (m_acceptedTypes.empty())
        return type.majortype == MEDIATYPE_Stream ? VFW_E_TYPE_NOT_ACCEPTED : S_OK;
    // One matching pattern is enough; once the list has entries, they alone decide, even for raw
    // streams.
    for (const CMediaType& accepted : m_acceptedTypes)
        if (MediaTypeMatchesPattern(type, accepted))
            return S_OK;
    return VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CTestRenderer::RenderSample(IMediaSample* sample)
{
    ++m_samples;
    m_bytes += sample->GetActualDataLength();
    return S_OK;
}
