/*
 * Discovers which filter the graph builder inserts after a pin by connecting a temporary test
 * renderer, noting the pin's neighbour and dismantling the branch again. The audio variant runs
 * the same probe with PCM as the one accepted type. Removal first walks the connections downstream
 * and only then takes filters out, because the walk needs those connections intact. A separate
 * helper applies settings to a decoder that exposes the AC3 control interface.
 */
#include "DSLibGraphHelpers.h"

#include "DSLibEnumerate.h"
#include "DSLibFiltersManager.h"
#include "DSLibPinOwner.h"
#include "IAc3DecoderControl.h"
#include "IDSLibTestRendererControl.h"

#include <vector>

namespace {

// The filters downstream of a pin, each once, nearest first.
void CollectDownstream(IPin* pin, std::vector<ComPtr<IBaseFilter>>& filters)
{
    ComPtr<IPin> peer;
    if (FAILED(pin->ConnectedTo(peer.Put())) || !peer)
        return;
    ComPtr<IBaseFilter> filter = DSLibPinOwner(peer.Get());
    if (!filter)
        return;
    // Where branches meet again, the shared filter is already listed. Stopping here avoids
    // removing it twice and ends the recursion if the connections form a loop.
    for (const ComPtr<IBaseFilter>& known : filters)
        if (known.Get() == filter.Get())
            return;
    filters.push_back(filter);
    DSLibForEachPin(filter.Get(), [&](IPin* next) {
        PIN_DIRECTION direction;
        if (SUCCEEDED(next->QueryDirection(&direction)) && direction == PINDIR_OUTPUT)
            CollectDownstream(next, filters);
        return false;
    });
}

}  // namespace

HRESULT DSLibConfigureAc3Decoder(IBaseFilter* filter)
{
    if (!filter)
        return E_POINTER;
    ComPtr<IAc3DecoderControl> control;
    // A filter without this interface is left as it is, and S_FALSE tells the caller that nothing
    // was configured.
    if (FAILED(filter->QueryInterface(IID_IAc3DecoderControl, control.PutVoid())))
        return S_FALSE;
    double first = 0, second = 0;
    HRESULT hr = control->GetLevels(&first, &second);
    if (SUCCEEDED(hr))
        hr = control->SetLevel(6.0);
    if (SUCCEEDED(hr))
        hr = control->SetOption23(1);
    if (SUCCEEDED(hr))
        hr = control->SetOption21(1);
    if (SUCCEEDED(hr))
        hr = control->SetLevel(6.0);
    if (FAILED(hr))
        return hr;
    int flag = 0;
    // The result of this read is ignored, so it cannot turn a completed configuration into a
    // failure.
    control->GetState(&flag, &first, &second);
    return S_OK;
}

HRESULT DSLibRemoveBranch(IFilterGraph* graph, IPin* pin)
{
    if (!graph || !pin)
        return E_POINTER;
    std::vector<ComPtr<IBaseFilter>> filters;
    CollectDownstream(pin, filters);
    HRESULT result = S_OK;
    for (const ComPtr<IBaseFilter>& filter : filters) {
        // A failure does not stop the loop: the remaining filters are still removed, and the first
        // error is the one reported.
        const HRESULT hr = graph->RemoveFilter(filter.Get());
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    return result;
}

HRESULT DSLibBuildAudioBranch(IGraphBuilder* graph, IPin* pin, IBaseFilter** decoder)
{
    AM_MEDIA_TYPE pcm = {};
    pcm.majortype = MEDIATYPE_Audio;
    pcm.subtype = MEDIASUBTYPE_PCM;
    pcm.formattype = FORMAT_WaveFormatEx;
    pcm.bFixedSizeSamples = TRUE;
    pcm.lSampleSize = 1;
    return DSLibProbeDecoder(graph, pin, &pcm, 1, decoder);
}

HRESULT DSLibProbeDecoder(IGraphBuilder* graph, IPin* pin, const AM_MEDIA_TYPE* accepted, int acceptedCount,
                          IBaseFilter** decoder)
{
    // A null type array is accepted when the count is zero, since the loop below then never reads
    // it.
    if (!graph || !pin || !decoder || (acceptedCount > 0 && !accepted))
        return E_POINTER;
    *decoder = nullptr;

    DSLibFiltersManagerUser user;
    ComPtr<IBaseFilter> renderer;
    HRESULT hr = CDSLibFiltersManager::CreateFilter(user, CLSID_DSLibTestRenderer, renderer.Put());
    if (FAILED(hr))
        return hr;
    ComPtr<IDSLibTestRendererControl> control;
    hr = renderer.As(IID_IDSLibTestRendererControl, control);
    if (FAILED(hr))
        return hr;
    // The types are registered before Connect, so they are in place when the graph negotiates the
    // connection.
    for (int index = 0; index < acceptedCount; ++index) {
        hr = control->AddAcceptedType(&accepted[index]);
        if (FAILED(hr))
            return hr;
    }
    hr = graph->AddFilter(renderer.Get(), L"TRND");
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> rendererInput;
    hr = DSLibGetInputPin(renderer.Get(), 0, rendererInput.Put());
    if (SUCCEEDED(hr))
        hr = graph->Connect(pin, rendererInput.Get());
    if (FAILED(hr)) {
        graph->RemoveFilter(renderer.Get());
        return hr;
    }

    // The neighbour has to be read before the branch is removed, as removal breaks the connection.
    // The reference in found keeps that filter alive afterwards. With two filters inserted, it is
    // the one nearest the pin.
    ComPtr<IPin> peer;
    pin->ConnectedTo(peer.Put());
    ComPtr<IBaseFilter> found = peer ? DSLibPinOwner(peer.Get()) : ComPtr<IBaseFilter>();
    // Everything the graph put between the pin and the renderer goes again,
    // however many filters it inserted.
    hr = DSLibRemoveBranch(graph, pin);
    if (FAILED(hr))
        return hr;
    if (!found)
        return E_FAIL;
    // The pin connected straight to the renderer, so no decoder was needed and the output stays
    // null.
    if (DSLibIsSameObject(found.Get(), renderer.Get()))
        return S_FALSE;
    *decoder = found.Detach();
    // The caller now owns the reference, and the filter is no longer in the graph.
    return S_OK;
}
