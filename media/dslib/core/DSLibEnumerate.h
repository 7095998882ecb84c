// Walking the pins of a filter, the types of a pin and the filters of a
// graph, releasing and freeing what each step took.
#pragma once

#include "DShowComPtr.h"
#include "DShowMediaType.h"

#include <dshow.h>

#include <algorithm>
#include <vector>

// Calls visit(Item*) for each item of an enumerator until it returns true.
template <class Item, class Enumerator, class Visit>
void DSLibVisitEach(Enumerator* items, Visit& visit)
{
    ComPtr<Item> item;
    while (items->Next(1, item.Put(), nullptr) == S_OK)
        if (item && visit(item.Get()))
            break;
}

// Calls visit(IPin*) for each pin until it returns true. S_OK, or the
// failure of EnumPins.
template <class Visit>
HRESULT DSLibForEachPin(IBaseFilter* filter, Visit visit)
{
    ComPtr<IEnumPins> pins;
    const HRESULT hr = filter->EnumPins(pins.Put());
    if (SUCCEEDED(hr))
        DSLibVisitEach<IPin>(pins.Get(), visit);
    return hr;
}

// Calls visit(const AM_MEDIA_TYPE&) for each non-null type until it returns
// true. S_OK, or the failure of EnumMediaTypes.
template <class Visit>
HRESULT DSLibForEachMediaType(IPin* pin, Visit visit)
{
    ComPtr<IEnumMediaTypes> types;
    const HRESULT hr = pin->EnumMediaTypes(types.Put());
    if (FAILED(hr))
        return hr;
    AM_MEDIA_TYPE* type = nullptr;
    while (types->Next(1, &type, nullptr) == S_OK) {
        if (!type)
            continue;
        const bool stop = visit(*type);
        DeleteMediaType(type);
        if (stop)
            break;
    }
    return S_OK;
}

// DSLibForEachMediaType for an output pin; S_FALSE (nothing visited) for an
// input pin.
template <class Visit>
HRESULT DSLibForEachOutputMediaType(IPin* pin, Visit visit)
{
    PIN_DIRECTION direction;
    const HRESULT hr = pin->QueryDirection(&direction);
    if (FAILED(hr))
        return hr;
    if (direction == PINDIR_INPUT)
        return S_FALSE;
    return DSLibForEachMediaType(pin, visit);
}

// Calls visit(IBaseFilter*) for each filter of the graph until it returns
// true. S_OK, or the failure of EnumFilters.
template <class Visit>
HRESULT DSLibForEachFilter(IFilterGraph* graph, Visit visit)
{
    ComPtr<IEnumFilters> filters;
    const HRESULT hr = graph->EnumFilters(filters.Put());
    if (SUCCEEDED(hr))
        DSLibVisitEach<IBaseFilter>(filters.Get(), visit);
    return hr;
}

// The filters of the graph, each with one reference.
inline std::vector<ComPtr<IBaseFilter>> DSLibFiltersOf(IFilterGraph* graph)
{
    std::vector<ComPtr<IBaseFilter>> filters;
    DSLibForEachFilter(graph, [&](IBaseFilter* filter) {
        filters.emplace_back(filter);
        return false;
    });
    return filters;
}

// The filters of the graph that are not among the earlier ones: what was
// added since, including the filters that intelligent connection inserted.
inline std::vector<ComPtr<IBaseFilter>> DSLibFiltersAddedSince(IFilterGraph* graph,
                                                               const std::vector<ComPtr<IBaseFilter>>& earlier)
{
    std::vector<ComPtr<IBaseFilter>> added = DSLibFiltersOf(graph);
    added.erase(std::remove_if(added.begin(), added.end(),
                               [&](const ComPtr<IBaseFilter>& filter) {
                                   return std::any_of(
                                       earlier.begin(), earlier.end(),
                                       [&](const ComPtr<IBaseFilter>& known) { return known.Get() == filter.Get(); });
                               }),
                added.end());
    return added;
}
