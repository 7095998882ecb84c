/*
 * Holds one reference for each added filter and takes the filters out of a graph again, singly or
 * all at once. The public methods check their pointers first and then hold m_lock to the end,
 * including during their calls into the graph. Remove and RemoveAt both end in RemoveEntry, which
 * relies on that lock and on a valid index.
 */
#include "DSLibFilterList.h"

#include "DSLibGraphHelpers.h"

HRESULT DSLibFilterList::Add(IBaseFilter* filter)
{
    if (!filter)
        return E_POINTER;
    CAutoLock lock(m_lock);
    // Duplicates are not looked for: a filter added twice has two entries, and Remove drops the
    // first one.
    m_filters.push_back(ComPtr<IBaseFilter>::Adopt(filter));
    return S_OK;
}

size_t DSLibFilterList::GetCount()
{
    CAutoLock lock(m_lock);
    return m_filters.size();
}

HRESULT DSLibFilterList::IsInputConnected(size_t index)
{
    CAutoLock lock(m_lock);
    if (index >= m_filters.size())
        return E_INVALIDARG;
    ComPtr<IPin> input;
    HRESULT hr = DSLibGetInputPin(m_filters[index].Get(), 0, input.Put());
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> peer;
    return input->ConnectedTo(peer.Put());
}

HRESULT DSLibFilterList::RemoveAllFromGraph(IFilterGraph* graph)
{
    if (!graph)
        return E_POINTER;
    CAutoLock lock(m_lock);
    // A failed removal does not stop the loop, and the reference is dropped below in either case.
    for (const ComPtr<IBaseFilter>& filter : m_filters)
        graph->RemoveFilter(filter.Get());
    m_filters.clear();
    return S_OK;
}

HRESULT DSLibFilterList::Remove(IBaseFilter* filter, IFilterGraph* graph)
{
    if (!filter || !graph)
        return E_POINTER;
    CAutoLock lock(m_lock);
    for (size_t i = 0; i < m_filters.size(); ++i)
        if (m_filters[i].Get() == filter) {
            RemoveEntry(i, graph);
            return S_OK;
        }
    return S_FALSE;
}

HRESULT DSLibFilterList::RemoveAt(size_t index, IFilterGraph* graph)
{
    if (!graph)
        return E_POINTER;
    CAutoLock lock(m_lock);
    if (index >= m_filters.size())
        return E_INVALIDARG;
    RemoveEntry(index, graph);
    return S_OK;
}

void DSLibFilterList::RemoveEntry(size_t index, IFilterGraph* graph)
{
    // This plain pointer is kept alive by the list entry, so the graph must be dealt with before
    // the erase. Later entries then move down by one, which changes their indexes.
    IBaseFilter* filter = m_filters[index].Get();
    if (DSLibIsFilterInGraph(filter, graph) == 0)
        graph->RemoveFilter(filter);
    m_filters.erase(m_filters.begin() + static_cast<std::ptrdiff_t>(index));
}
