/*
 * Creates DirectShow filters and finds the filter that feeds a graph. The four creating functions
 * clear the out pointer before they do anything that can fail, so a failure leaves null behind.
 * DSLibAddFilter goes through the known-filters manager, while DSLibCreateFilter and the DMO
 * functions ask COM directly. DSLibCreateMpeg4DmoDecoder only picks a class id and leaves the work
 * to DSLibCreateDmoFilter, and DSLibGetSourceParserClsid builds on DSLibFindSourceFilter.
 */
#include "DSLibGraphHelpers.h"

#include "DSLibEnumerate.h"
#include "DSLibFiltersManager.h"
#include "DSLibFourccCode.h"
#include "DSLibPinOwner.h"

#include <dmodshow.h>
#include <dmoreg.h>

namespace {

struct Mpeg4DmoDecoder
{
    // Unused places hold 0, which the lookup skips.
    DWORD fourccs[4];
    CLSID dmo;
};

// Both spellings are listed because the lookup compares exactly: "mp43" finds the second row,
// "Mp43" finds none.
const Mpeg4DmoDecoder kMpeg4DmoDecoders[] = {
    {{DSLibFourcc("MPG4"), DSLibFourcc("mmg4"), DSLibFourcc("MP42"), DSLibFourcc("mp42")},
     {0xF371728A, 0x6052, 0x4D47, {0x82, 0x7C, 0xD0, 0x39, 0x33, 0x5D, 0xFE, 0x0A}}},
    {{DSLibFourcc("MP43"), DSLibFourcc("mp43"), 0, 0},
     {0xCBA9E78B, 0x49A3, 0x49EA, {0x93, 0xD4, 0x6B, 0xCB, 0xA8, 0xC4, 0xDE, 0x07}}},
    {{DSLibFourcc("MP4S"), DSLibFourcc("mp4S"), DSLibFourcc("M4S2"), DSLibFourcc("m4s2")},
     {0x2A11BAE2, 0xFE6E, 0x4249, {0x86, 0x4B, 0x9E, 0x9E, 0xD6, 0xE8, 0xDB, 0xC2}}},
};

}  // namespace

HRESULT DSLibCreateFilter(IBaseFilter** filter, REFCLSID clsid)
{
    if (!filter)
        return E_POINTER;
    *filter = nullptr;
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(filter));
}

HRESULT DSLibAddFilter(IFilterGraph* graph, IBaseFilter** filter, REFCLSID clsid, LPCWSTR name)
{
    if (!graph || !filter || !name)
        return E_POINTER;
    *filter = nullptr;
    // Declared before the filter pointer, so it is destroyed after it: when AddFilter fails, the
    // filter is released before this user detaches and idle modules are unloaded.
    DSLibFiltersManagerUser user;
    ComPtr<IBaseFilter> created;
    HRESULT hr = CDSLibFiltersManager::CreateFilter(user, clsid, created.Put());
    if (FAILED(hr))
        return hr;
    hr = graph->AddFilter(created.Get(), name);
    if (FAILED(hr))
        return hr;
    *filter = created.Detach();
    return hr;
}

HRESULT DSLibLoadSourceFile(IBaseFilter* filter, LPCWSTR path)
{
    if (!filter)
        return E_POINTER;
    ComPtr<IFileSourceFilter> load;
    HRESULT hr = filter->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(load.Put()));
    if (SUCCEEDED(hr))
        hr = load->Load(path, nullptr);
    return hr;
}

HRESULT DSLibCreateDmoFilter(IBaseFilter** filter, REFCLSID dmoClsid, REFGUID dmoCategory)
{
    if (!filter)
        return E_POINTER;
    *filter = nullptr;
    ComPtr<IBaseFilter> wrapper;
    // The wrapper is an empty shell until Init names the DMO, so it stays in the local pointer and
    // is released if a later step fails.
    HRESULT hr = CoCreateInstance(CLSID_DMOWrapperFilter, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                                  IID_IBaseFilter, wrapper.PutVoid());
    if (FAILED(hr))
        return hr;
    ComPtr<IDMOWrapperFilter> init;
    hr = wrapper.As(IID_IDMOWrapperFilter, init);
    if (FAILED(hr))
        return hr;
    hr = init->Init(dmoClsid, dmoCategory);
    if (FAILED(hr))
        return hr;
    *filter = wrapper.Detach();
    return hr;
}

HRESULT DSLibCreateMpeg4DmoDecoder(IBaseFilter** filter, DWORD fourcc)
{
    if (!filter)
        return E_POINTER;
    *filter = nullptr;
    // Without the test for 0, a fourcc of 0 would match the padding of the second row and create
    // its decoder; now it ends in E_INVALIDARG.
    for (const Mpeg4DmoDecoder& decoder : kMpeg4DmoDecoders)
        for (DWORD candidate : decoder.fourccs)
            if (candidate && candidate == fourcc)
                return DSLibCreateDmoFilter(filter, decoder.dmo, DMOCATEGORY_VIDEO_DECODER);
    return E_INVALIDARG;
}

// Returns 0 when the filter sits in this graph, 1 when it is in no graph and 2 when it is in
// another one. 1 and 2 also pass SUCCEEDED, so callers must compare with 0.
HRESULT DSLibIsFilterInGraph(IBaseFilter* filter, IFilterGraph* graph)
{
    if (!filter || !graph)
        return E_POINTER;
    FILTER_INFO info = {};
    const HRESULT hr = filter->QueryFilterInfo(&info);
    if (FAILED(hr))
        return hr;
    // QueryFilterInfo hands out a reference on the graph, which the adopting pointer releases.
    ComPtr<IFilterGraph> owner = ComPtr<IFilterGraph>::Adopt(info.pGraph);
    if (!owner)
        return 1;
    return DSLibIsSameObject(owner.Get(), graph) ? 0 : 2;
}

// Takes the first filter, in enumeration order, that has no input pin and at least one output pin.
// Either out may be null, but not both. With S_FALSE (no such filter) the class id is left
// unwritten.
HRESULT DSLibFindSourceFilter(IFilterGraph* graph, IBaseFilter** filter, CLSID* clsid)
{
    if (!filter && !clsid)
        return E_INVALIDARG;
    if (filter)
        *filter = nullptr;
    if (!graph)
        return E_POINTER;
    ComPtr<IBaseFilter> source;
    HRESULT hr = DSLibForEachFilter(graph, [&](IBaseFilter* candidate) {
        int inputs = 0, outputs = 0;
        // A filter whose pins cannot be counted is passed over and the walk goes on.
        if (FAILED(DSLibCountPinsByDirection(candidate, &inputs, &outputs)))
            return false;
        if (inputs == 0 && outputs > 0) {
            source = candidate;
            return true;
        }
        return false;
    });
    if (FAILED(hr))
        return hr;
    if (!source)
        return S_FALSE;
    // Set first, so that a failing GetClassID, whose result is not checked, still leaves a defined
    // value.
    if (clsid) {
        *clsid = GUID_NULL;
        source->GetClassID(clsid);
    }
    if (filter)
        *filter = source.Detach();
    return S_OK;
}

// Gives the class id of the filter that does the parsing. If the source's first output pin offers
// IAsyncReader, that is the filter connected to it; otherwise it is the source itself. S_FALSE
// means a reader pin with nothing connected.
HRESULT DSLibGetSourceParserClsid(IFilterGraph* graph, CLSID* clsid)
{
    if (!clsid)
        return E_INVALIDARG;
    ComPtr<IBaseFilter> source;
    CLSID sourceClsid = GUID_NULL;
    HRESULT hr = DSLibFindSourceFilter(graph, source.Put(), &sourceClsid);
    if (FAILED(hr))
        return hr;
    // DSLibFindSourceFilter reports "none" as S_FALSE, which passes the FAILED test above, so the
    // null pointer has to be checked here.
    if (!source)
        return E_POINTER;
    ComPtr<IPin> output;
    hr = DSLibGetOutputPin(source.Get(), 0, output.Put());
    if (FAILED(hr))
        return hr;
    ComPtr<IAsyncReader> reader;
    if (FAILED(output.As(IID_IAsyncReader, reader))) {
        *clsid = sourceClsid;
        return S_OK;
    }
    ComPtr<IPin> peer;
    if (FAILED(output->ConnectedTo(peer.Put())) || !peer)
        return S_FALSE;
    ComPtr<IBaseFilter> parser = DSLibPinOwner(peer.Get());
    if (!parser)
        return E_FAIL;
    *clsid = GUID_NULL;
    parser->GetClassID(clsid);
    return S_OK;
}
