/*
 * Creates a renderer filter, puts it into the graph, connects it and takes it out again. Insert
 * picks the first class the factory can create and keeps that filter for later calls;
 * InsertAndConnect builds on it, and Bypass undoes it while handing back the upstream pin.
 */
#include "DSLibRendererFilter.h"

#include "DSLibGraphHelpers.h"

HRESULT DSLibCreateRendererFilter(REFCLSID clsid, IBaseFilter** filter)
{
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(filter));
}

void DSLibRemoveFromGraph(CDSLibGraph* graph, IBaseFilter* filter)
{
    // DSLibIsFilterInGraph answers 0 when the filter is present, so a filter outside the graph is
    // left alone.
    if (graph != nullptr && filter != nullptr && DSLibIsFilterInGraph(filter, graph->FilterGraph2()) == 0)
        graph->GraphBuilder()->RemoveFilter(filter);
}

HRESULT DSLibRendererFilter::Insert()
{
    if (m_pGraph == nullptr || m_pGraph->GraphBuilder() == nullptr)
        return E_POINTER;
    if (!m_filter) {
        HRESULT hr = E_FAIL;
        // Classes are tried in array order and the first filter obtained ends the loop. With two
        // classes where the first fails, m_clsid becomes the second. If none works, the last
        // failure is returned, or E_FAIL for an empty list.
        for (size_t i = 0; i < m_nClasses && !m_filter; ++i) {
            hr = m_factory(m_classes[i], m_filter.Put());
            if (SUCCEEDED(hr) && m_filter)
                m_clsid = m_classes[i];
        }
        if (!m_filter)
            return FAILED(hr) ? hr : E_FAIL;
    }
    // Makes repeated calls harmless: a filter already present is not added twice.
    if (IsInGraph())
        return S_OK;
    return m_pGraph->GraphBuilder()->AddFilter(m_filter.Get(), m_name);
}

bool DSLibRendererFilter::IsInGraph() const
{
    return m_filter && m_pGraph != nullptr && DSLibIsFilterInGraph(m_filter.Get(), m_pGraph->FilterGraph2()) == 0;
}

HRESULT DSLibRendererFilter::Input(ComPtr<IPin>& input) const
{
    if (!m_filter)
        return E_FAIL;
    return DSLibGetInputPin(m_filter.Get(), 0, input.Put());
}

// Null covers a missing filter, a missing input pin and an unconnected input alike.
ComPtr<IPin> DSLibRendererFilter::InputPeer() const
{
    ComPtr<IPin> input, peer;
    if (SUCCEEDED(Input(input)))
        input->ConnectedTo(peer.Put());
    return peer;
}

void DSLibRendererFilter::RemoveFromGraph(bool release)
{
    DSLibRemoveFromGraph(m_pGraph, m_filter.Get());
    // Without release the filter object is kept, and the next Insert adds the same one again.
    if (release)
        m_filter.Reset();
}

HRESULT DSLibRendererFilter::InsertAndConnect(IPin* upstream)
{
    HRESULT hr = Insert();
    ComPtr<IPin> input;
    if (SUCCEEDED(hr))
        hr = Input(input);
    if (SUCCEEDED(hr))
        hr = m_pGraph->GraphBuilder()->Connect(upstream, input.Get());
    return hr;
}

HRESULT DSLibRendererFilter::Bypass(ComPtr<IPin>& peer)
{
    ComPtr<IPin> input;
    HRESULT hr = Input(input);
    if (SUCCEEDED(hr)) {
        // The peer is read before disconnecting, since afterwards the input no longer knows it;
        // the caller gets it to connect elsewhere.
        peer = InputPeer();
        if (peer)
            m_pGraph->GraphBuilder()->Disconnect(peer.Get());
        m_pGraph->GraphBuilder()->Disconnect(input.Get());
        hr = m_pGraph->GraphBuilder()->RemoveFilter(m_filter.Get());
    }
    // Dropping the filter makes the next Insert create a new one.
    if (FAILED(hr))
        m_filter.Reset();
    return hr;
}
