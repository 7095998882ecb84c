// A system renderer filter held for a player's graph: made from the first
// class of a list that can be made, added under one name, and taken out of
// the graph and put back with its input's peer.
#pragma once

#include "DSLibGraph.h"

#include <dshow.h>

// Creates a renderer filter of the class; tests refuse some classes.
using DSLibRendererFactory = HRESULT (*)(REFCLSID clsid, IBaseFilter** filter);
HRESULT DSLibCreateRendererFilter(REFCLSID clsid, IBaseFilter** filter);

class DSLibRendererFilter
{
public:
    template <size_t N>
    DSLibRendererFilter(CDSLibGraph* graph, const CLSID (&classes)[N], LPCWSTR name, DSLibRendererFactory factory)
        : m_pGraph(graph), m_classes(classes), m_nClasses(N), m_name(name), m_factory(factory)
    {
    }

    IBaseFilter* Get() const { return m_filter.Get(); }
    explicit operator bool() const { return static_cast<bool>(m_filter); }
    // The class of the filter made last; GUID_NULL before the first.
    GUID ClassId() const { return m_clsid; }

    // Made when there is none, added when it is not in the graph.
    HRESULT Insert();
    bool IsInGraph() const;
    HRESULT Input(ComPtr<IPin>& input) const;
    // The pin connected to the input, or null.
    ComPtr<IPin> InputPeer() const;
    // Out of the graph (when in it); released when asked.
    void RemoveFromGraph(bool release);
    // Inserted again and the pin connected to its input (intelligent connection).
    HRESULT InsertAndConnect(IPin* upstream);
    // Both ends of the input disconnected, the peer handed out, and the filter
    // taken out of the graph; released when that fails.
    HRESULT Bypass(ComPtr<IPin>& peer);

private:
    CDSLibGraph* m_pGraph;
    const CLSID* m_classes;
    size_t m_nClasses;
    LPCWSTR m_name;
    DSLibRendererFactory m_factory;
    GUID m_clsid = GUID_NULL;
    ComPtr<IBaseFilter> m_filter;
};

// Takes the filter out of the graph when it is in it.
void DSLibRemoveFromGraph(CDSLibGraph* graph, IBaseFilter* filter);
