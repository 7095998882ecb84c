// The filters that one object (a source, a writer) added to a shared graph,
// so that it can take exactly its own filters out again. Locked.
#pragma once

#include "DShowComPtr.h"
#include "DShowCritSec.h"

#include <dshow.h>

#include <vector>

class DSLibFilterList
{
public:
    DSLibFilterList() = default;
    DSLibFilterList(const DSLibFilterList&) = delete;
    DSLibFilterList& operator=(const DSLibFilterList&) = delete;

    // Takes over the caller's reference; E_POINTER for null.
    HRESULT Add(IBaseFilter* filter);
    size_t GetCount();
    // S_OK when the first input pin of the filter at the index is connected;
    // else the failure of finding the pin or asking for its peer.
    HRESULT IsInputConnected(size_t index);
    // Removes every listed filter from the graph and empties the list.
    HRESULT RemoveAllFromGraph(IFilterGraph* graph);
    // Removes a listed filter from the graph when it sits in that graph, and
    // from the list; S_FALSE when it is not listed.
    HRESULT Remove(IBaseFilter* filter, IFilterGraph* graph);
    HRESULT RemoveAt(size_t index, IFilterGraph* graph);

private:
    // Under the lock.
    void RemoveEntry(size_t index, IFilterGraph* graph);

    CCritSec m_lock;
    std::vector<ComPtr<IBaseFilter>> m_filters;
};
