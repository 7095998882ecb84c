/*
 * Finds out how the system reads a file by rendering it into test renderers on a private graph,
 * then rebuilds the reading part in the caller's graph. Discovery yields the loaded source filter
 * and two class ids; the next step adds the source, with a separate parser if there is one. From
 * the parser's pins the first video and then the first audio stream are published to the pin
 * manager, through a decoder where one is needed. Discovery has to finish first, because its
 * source filter moves from the private graph into the caller's.
 */
#include "DShowMediaType.h"
#include "DSLibCnManager.h"
#include "DSLibDecoderSelection.h"
#include "DSLibFilterList.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DSLibPinOwner.h"
#include "IDSLibTestRendererControl.h"

#include <cstdio>
#include <iterator>

namespace {

// RenderFile tries filters already in the graph before registered ones, so a free renderer must be
// waiting for each stream of the file.
constexpr int kTestRendererCount = 50;

// The list takes over one reference per filter, hence the AddRef; the caller keeps its own.
// DSLibDiscoverSource hands its renderers over without one because it gives up its only reference.
void ListFilter(DSLibFilterList* filters, IBaseFilter* filter)
{
    if (filters && filter) {
        filter->AddRef();
        filters->Add(filter);
    }
}

// The pin comes by value, so the detached reference belongs to this copy and the caller's pointer
// stays valid.
void RegisterPin(CDSLibCnManager* pins, ComPtr<IPin> pin)
{
    CDSLibCnPin entry;
    entry.Attach(pin.Detach(), -1);
    pins->AddPin(entry);
}

HRESULT AddToGraph(IFilterGraph2* graph, DSLibFilterList* filters, IBaseFilter* filter, LPCWSTR name)
{
    const HRESULT hr = graph->AddFilter(filter, name);
    if (SUCCEEDED(hr))
        ListFilter(filters, filter);
    return hr;
}

// Only the pin's first type is looked at. A pin that offers none counts as compressed and goes on
// to decoder selection.
bool FirstTypeIsUncompressed(IPin* pin)
{
    CMediaType first;
    if (DSLibGetFirstOutputMediaType(pin, &first) != S_OK)
        return false;
    return DSLibIsUncompressedSubtype(first.subtype);
}

// Takes a decoder that could not serve its stream out of the graph again,
// with whatever a connection attempt left behind it.
void RemoveDecoder(IFilterGraph2* graph, DSLibFilterList* filters, IBaseFilter* decoder)
{
    ComPtr<IPin> output;
    // The branch is found through the decoder's output pin, so it has to go while the decoder is
    // still connected.
    if (SUCCEEDED(DSLibGetOutputPin(decoder, 0, output.Put())))
        DSLibRemoveBranch(graph, output.Get());
    if (filters)
        filters->Remove(decoder, graph);
    else
        graph->RemoveFilter(decoder);
}

// The first stream of a kind: the parser's pin itself when it needs no
// decoder, else the output of the decoder chosen for it. S_FALSE when the
// parser has no such stream; a failure leaves no filter of the stream behind.
HRESULT PublishStream(CDSLibCnManager* pins, IFilterGraph2* graph, DSLibFilterList* filters, IBaseFilter* parser,
                      bool video)
{
    ComPtr<IPin> pin;
    // S_FALSE is a success code, so a stream kind that the file lacks does not count as a failure
    // for the caller.
    if (FAILED(DSLibFindOutputPinByType(pin.Put(), parser, 0, video ? MEDIATYPE_Video : MEDIATYPE_Audio, nullptr)))
        return S_FALSE;
    if (FirstTypeIsUncompressed(pin.Get())) {
        RegisterPin(pins, pin);
        return S_OK;
    }
    ComPtr<IBaseFilter> decoder;
    HRESULT hr = video ? DSLibSelectVideoDecoder(graph, pin.Get(), decoder.Put())
                       : DSLibSelectAudioDecoder(graph, pin.Get(), decoder.Put());
    if (FAILED(hr))
        return hr;
    // Here the decoder is null: the pin fed the test renderer directly, so the pin itself is
    // published.
    if (hr == S_FALSE) {
        RegisterPin(pins, pin);
        return S_OK;
    }
    WCHAR name[32];
    // The audio name comes out as "ADecoder[000]"; the video name has no placeholder and ignores
    // the number.
    std::swprintf(name, std::size(name), video ? L"Video decoder" : L"ADecoder[%03d]", 0);
    hr = AddToGraph(graph, filters, decoder.Get(), name);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> input, output;
    hr = DSLibGetInputPin(decoder.Get(), 0, input.Put());
    if (SUCCEEDED(hr))
        hr = graph->Connect(pin.Get(), input.Get());
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(decoder.Get(), 0, output.Put());
    if (FAILED(hr)) {
        RemoveDecoder(graph, filters, decoder.Get());
        return hr;
    }
    RegisterPin(pins, output);
    return S_OK;
}

}  // namespace

HRESULT DSLibDiscoverSource(LPCWSTR path, DSLibDiscoveredSource& found)
{
    // Emptied first and assigned only at the very end, so a failure never leaves a half-filled
    // result.
    found = DSLibDiscoveredSource();
    try {
        CDSLibGraph graph;
        DSLibFilterList renderers;
        for (int i = 0; i < kTestRendererCount; ++i) {
            WCHAR name[16];
            std::swprintf(name, std::size(name), L"TRND%08d", i);
            IBaseFilter* renderer = nullptr;
            const HRESULT hr = graph.AddFilterByClsid(CLSID_DSLibTestRenderer, &renderer, name);
            if (FAILED(hr))
                return hr;
            renderers.Add(renderer);
        }
        HRESULT hr = graph.GraphBuilder()->RenderFile(path, nullptr);
        if (FAILED(hr))
            return hr;
        // Counts down because removal shifts the later entries: from 50 renderers i runs from 49
        // to 0 and skips none. What remains are the renderers that received a stream.
        for (size_t i = renderers.GetCount(); i-- > 0;)
            if (renderers.IsInputConnected(i) != S_OK)
                renderers.RemoveAt(i, graph.FilterGraph2());
        if (renderers.GetCount() == 0)
            return E_INVALIDARG;

        DSLibDiscoveredSource result;
        // Source and parser are looked up while the rendered graph is still connected; after the
        // teardown below there would be nothing to find.
        hr = DSLibFindSourceFilter(graph.FilterGraph2(), result.source.Put(), &result.sourceClsid);
        if (FAILED(hr))
            return hr;
        if (!result.source)
            return E_FAIL;
        hr = DSLibGetSourceParserClsid(graph.FilterGraph2(), &result.parserClsid);
        if (FAILED(hr))
            return hr;

        renderers.RemoveAllFromGraph(graph.FilterGraph2());
        // The source leaves the graph on its own while result.source holds a reference, so it
        // stays alive with its file loaded and can join another graph.
        graph.FilterGraph2()->RemoveFilter(result.source.Get());
        graph.StopAndRemoveAll();
        found = result;
        return S_OK;
    } catch (const bad_hresult& failure) {
        return failure.hr;
    }
}

HRESULT DSLibAddDiscoveredSource(const DSLibDiscoveredSource& found, IFilterGraph2* graph, DSLibFilterList* filters,
                                 ComPtr<IBaseFilter>& parser)
{
    HRESULT hr = AddToGraph(graph, filters, found.source.Get(), L"FileSource");
    if (FAILED(hr))
        return hr;
    // The source stands for the parser unless discovery named a different class; in that case the
    // pointer is replaced by a new filter.
    parser = found.source;
    if (found.parserClsid != GUID_NULL && found.parserClsid != found.sourceClsid) {
        hr = DSLibCreateFilter(parser.Put(), found.parserClsid);
        if (SUCCEEDED(hr))
            hr = AddToGraph(graph, filters, parser.Get(), L"Splitter");
        if (FAILED(hr))
            return hr;
    }
    // A source that parses by itself has nothing to be connected to.
    if (DSLibIsSameObject(parser.Get(), found.source.Get()))
        return S_OK;
    ComPtr<IPin> output, input;
    hr = DSLibGetOutputPin(found.source.Get(), 0, output.Put());
    if (SUCCEEDED(hr))
        hr = DSLibGetInputPin(parser.Get(), 0, input.Put());
    if (SUCCEEDED(hr))
        hr = graph->Connect(output.Get(), input.Get());
    return hr;
}

HRESULT BuildDiscoveryGraph(CDSLibCnManager* pins, LPCWSTR path, IFilterGraph2* graph, DSLibFilterList* filters)
{
    if (!pins || !path || !graph)
        return E_POINTER;
    // Pins of an earlier build must go first, since the pin count at the end decides between a
    // partial result and a failure.
    pins->ClearPins();
    DSLibDiscoveredSource found;
    HRESULT hr = DSLibDiscoverSource(path, found);
    if (FAILED(hr))
        return hr;
    ComPtr<IBaseFilter> parser;
    hr = DSLibAddDiscoveredSource(found, graph, filters, parser);
    if (FAILED(hr))
        return hr;

    hr = PublishStream(pins, graph, filters, parser.Get(), true);
    if (FAILED(hr))
        return hr;
    // S_FALSE for a file without audio ends as S_OK. A real audio failure becomes
    // VFW_S_PARTIAL_RENDER if a pin was registered before it, and is returned as it is otherwise.
    const HRESULT audio = PublishStream(pins, graph, filters, parser.Get(), false);
    if (SUCCEEDED(audio))
        return S_OK;
    // A stream without a decoder is left out, and the caller is told so.
    return pins->GetPinCount(-1) > 0 ? VFW_S_PARTIAL_RENDER : audio;
}
