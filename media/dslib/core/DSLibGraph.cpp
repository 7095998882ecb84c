/*
 * Builds a filter graph with its companion interfaces, adds filters to it and takes them out
 * again. The base class prepares the thread before the CDSLibGraph constructor creates any COM
 * object. That constructor fetches the interfaces it needs or throws; video window and audio are
 * fetched on first request. m_lock covers only the seeking, video and audio accessors, so adding
 * and removing filters is not serialized here.
 */
#include "DSLibGraph.h"

#include "DSLibEnumerate.h"
#include "DSLibGraphHelpers.h"
#include "DSLibPinOwner.h"

#include <float.h>

#include <cwchar>
#include <iterator>
#include <string>

namespace {

void ThrowOnFailure(HRESULT hr)
{
    if (FAILED(hr))
        throw bad_hresult{hr};
}

// The first input pin of a filter, or null.
ComPtr<IPin> FirstInputPin(IBaseFilter* filter)
{
    ComPtr<IPin> pin;
    DSLibGetInputPin(filter, 0, pin.Put());
    return pin;
}

}  // namespace

// m_comInit is the first member, so it is constructed before the interface pointers and destroyed
// after them.
CDSLibBaseManager::CDSLibBaseManager() : m_comInit(COINIT_APARTMENTTHREADED)
{
    // The same value is passed as bits and as mask, so only the exception bits change; rounding
    // and precision stay as they were.
    _control87(0x8001F, 0x8001F);
}

CDSLibBaseManager::~CDSLibBaseManager() = default;

CDSLibGraph::CDSLibGraph()
{
    // When a step throws, the destructor below does not run, but the base class and its pointers
    // are destroyed, which releases what was already obtained.
    ThrowOnFailure(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                    m_graphBuilder.PutVoid()));
    ThrowOnFailure(m_graphBuilder.As(IID_IFilterGraph2, m_filterGraph2));
    ThrowOnFailure(CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_ICaptureGraphBuilder2, m_captureBuilder.PutVoid()));
    ThrowOnFailure(m_graphBuilder.As(IID_IMediaControl, m_mediaControl));
    ThrowOnFailure(m_graphBuilder.As(IID_IMediaEvent, m_mediaEvent));
    ThrowOnFailure(m_graphBuilder.As(IID_IMediaEventEx, m_mediaEventEx));
    ThrowOnFailure(m_graphBuilder.As(IID_IMediaSeeking, m_mediaSeeking));
    ThrowOnFailure(m_graphBuilder.As(IID_IMediaPosition, m_mediaPosition));
    m_captureBuilder->SetFiltergraph(m_graphBuilder.Get());
}

CDSLibGraph::~CDSLibGraph()
{
    // The graph builder is let go last. All of this comes before the base class destroys
    // m_filtersUser, so filters that die with the graph are gone when the modules are asked
    // whether they can unload.
    m_mediaControl.Reset();
    m_mediaSeeking.Reset();
    m_mediaPosition.Reset();
    m_mediaEvent.Reset();
    m_mediaEventEx.Reset();
    m_videoWindow.Reset();
    m_basicAudio.Reset();
    m_filterGraph2.Reset();
    m_captureBuilder.Reset();
    m_graphBuilder.Reset();
}

// The out pointer is written only on success. An empty but non-null name skips the table and the
// filter's own name and leads straight to the generated one.
HRESULT CDSLibGraph::AddFilterByClsid(REFCLSID clsid, IBaseFilter** filter, LPCWSTR name)
{
    if (!m_filterGraph2)
        return E_POINTER;
    ComPtr<IBaseFilter> created;
    HRESULT hr = CDSLibFiltersManager::CreateFilter(m_filtersUser, clsid, created.Put());
    if (FAILED(hr))
        return hr;

    std::wstring graphName;
    if (name) {
        graphName = name;
    } else if (!CDSLibFiltersManager::GetFilterName(m_filtersUser, clsid, graphName)) {
        FILTER_INFO info = {};
        hr = created->QueryFilterInfo(&info);
        if (FAILED(hr))
            return hr;
        // QueryFilterInfo adds a reference to any graph it reports, which has to be given back.
        if (info.pGraph)
            info.pGraph->Release();
        graphName = info.achName;
    }
    if (graphName.empty()) {
        // Room for a 64-bit address: "F-" and 16 hex digits make 18 characters, 19 with the
        // terminator.
        wchar_t generated[20];
        const int length = swprintf(generated, std::size(generated), L"F-%p", static_cast<void*>(created.Get()));
        if (length < 0)
            return E_FAIL;
        graphName = generated;
    }

    // AddFilter can succeed with another code, such as the one for a changed duplicate name; the
    // caller gets S_OK for it.
    hr = m_filterGraph2->AddFilter(created.Get(), graphName.c_str());
    if (FAILED(hr))
        return hr;
    if (filter)
        *filter = created.Detach();
    return S_OK;
}

HRESULT CDSLibGraph::StopAndRemoveAll()
{
    if (!m_graphBuilder || !m_mediaControl)
        return E_POINTER;
    m_mediaControl->Stop();
    ComPtr<IEnumFilters> filters;
    if (FAILED(m_graphBuilder->EnumFilters(filters.Put())))
        return S_OK;
    ComPtr<IBaseFilter> filter;
    while (filters->Next(1, filter.Put(), nullptr) == S_OK) {
        if (!filter)
            break;
        const HRESULT hr = m_graphBuilder->RemoveFilter(filter.Get());
        if (FAILED(hr))
            return hr;
        // A removal changes the graph and puts the enumerator out of step, so that Next would fail
        // and end the loop early. After the reset it returns the first remaining filter: three
        // filters take three passes, and the fourth Next finds none.
        filters->Reset();
    }
    return S_OK;
}

// Walks upstream through the first input pin of each filter; branches on other inputs stay. In a
// chain source, parser, decoder, the decoder's input pin removes parser and source, and its output
// pin removes the decoder as well.
HRESULT CDSLibGraph::RemoveUpstreamChain(IPin* pin)
{
    if (!pin || !m_graphBuilder)
        return E_POINTER;
    PIN_DIRECTION direction;
    HRESULT hr = pin->QueryDirection(&direction);
    if (FAILED(hr))
        return hr;

    ComPtr<IBaseFilter> current;
    if (direction == PINDIR_OUTPUT) {
        current = DSLibPinOwner(pin);
    } else {
        ComPtr<IPin> peer;
        hr = pin->ConnectedTo(peer.Put());
        // An unconnected input pin ends here with the failure of ConnectedTo, and nothing is
        // removed.
        if (FAILED(hr))
            return hr;
        current = DSLibPinOwner(peer.Get());
    }
    if (!current)
        return E_FAIL;

    // The usual way out is the return when no next filter is left; the bound makes sure the loop
    // ends.
    for (int step = 0; step < 1000; ++step) {
        // The next filter is read before the removal disconnects the pins.
        ComPtr<IBaseFilter> next;
        if (ComPtr<IPin> input = FirstInputPin(current.Get())) {
            ComPtr<IPin> peer;
            if (SUCCEEDED(input->ConnectedTo(peer.Put())) && peer) {
                next = DSLibPinOwner(peer.Get());
                // Gives up before the removal, so the current filter stays in the graph when its
                // feeder cannot be determined.
                if (!next)
                    return E_FAIL;
            }
        }
        hr = m_graphBuilder->RemoveFilter(current.Get());
        if (FAILED(hr) || !next)
            return hr;
        current = next;
    }
    return S_OK;
}

// The lock covers reading the pointer, not the caller's use of it. Fetch it again after
// RefreshMediaSeeking, which drops the old reference.
IMediaSeeking* CDSLibGraph::GetMediaSeeking()
{
    CAutoLock lock(m_lock);
    return m_mediaSeeking.Get();
}

HRESULT CDSLibGraph::RefreshMediaSeeking()
{
    CAutoLock lock(m_lock);
    m_mediaSeeking.Reset();
    if (!m_graphBuilder)
        return E_POINTER;
    return m_graphBuilder.As(IID_IMediaSeeking, m_mediaSeeking);
}

IVideoWindow* CDSLibGraph::GetVideoWindow()
{
    CAutoLock lock(m_lock);
    // While the pointer is null, each call asks the graph again.
    if (!m_videoWindow && m_graphBuilder)
        m_graphBuilder.As(IID_IVideoWindow, m_videoWindow);
    return m_videoWindow.Get();
}

IBasicAudio* CDSLibGraph::GetBasicAudio()
{
    CAutoLock lock(m_lock);
    if (!m_basicAudio && m_graphBuilder)
        m_graphBuilder.As(IID_IBasicAudio, m_basicAudio);
    return m_basicAudio.Get();
}
