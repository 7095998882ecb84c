/*
 * Counts and finds a filter's pins by direction, by position or by the types they offer. Most
 * functions walk the pins or types through a callback that returns true to stop.
 * DSLibFindOutputPinByType builds on the others: it fetches output pins one by one through
 * DSLibGetOutputPin and tests each with DSLibPinOffersType. A pin handed out carries a reference
 * that the caller releases.
 */
#include "DSLibGraphHelpers.h"

#include "DSLibEnumerate.h"
#include "DSLibFourccCode.h"

#include <cstring>

namespace {

// 'dvsd' and the other DV video subtypes are FOURCC subtypes.
GUID FourccSubtype(DWORD fourcc)
{
    // FOURCC subtypes differ only in Data1, so YUY2 serves as the template for the rest of the
    // GUID; for 'dvsd' Data1 becomes 0x64737664.
    GUID subtype = MEDIASUBTYPE_YUY2;
    subtype.Data1 = fourcc;
    return subtype;
}

bool IsDvVideoSubtype(REFGUID subtype)
{
    // The comparison is exact, so upper and lower case are different subtypes and DVSD is listed
    // in both.
    for (DWORD fourcc : {DSLibFourcc("DVCS"), DSLibFourcc("DVSD"), DSLibFourcc("dvsd"), DSLibFourcc("dvhd")})
        if (subtype == FourccSubtype(fourcc))
            return true;
    return false;
}

}  // namespace

HRESULT DSLibCountPinsByDirection(IBaseFilter* filter, int* inputs, int* outputs)
{
    if (!filter || !inputs || !outputs)
        return E_POINTER;
    *inputs = 0;
    *outputs = 0;
    HRESULT failure = S_OK;
    HRESULT hr = DSLibForEachPin(filter, [&](IPin* pin) {
        PIN_DIRECTION direction;
        // Kept outside the callback because stopping the walk is no enumeration failure; the
        // counts then cover only the pins before the failing one.
        failure = pin->QueryDirection(&direction);
        if (FAILED(failure))
            return true;
        ++(direction == PINDIR_INPUT ? *inputs : *outputs);
        return false;
    });
    return FAILED(hr) ? hr : failure;
}

HRESULT DSLibGetPinByDirection(IBaseFilter* filter, PIN_DIRECTION direction, int index, IPin** pin)
{
    if (!pin)
        return E_POINTER;
    *pin = nullptr;
    if (!filter)
        return E_POINTER;
    int seen = 0;
    HRESULT hr = DSLibForEachPin(filter, [&](IPin* candidate) {
        PIN_DIRECTION candidateDirection;
        // A pin that cannot tell its direction is skipped here, while DSLibCountPinsByDirection
        // fails on it.
        if (FAILED(candidate->QueryDirection(&candidateDirection)) || candidateDirection != direction)
            return false;
        // Only pins of the wanted direction advance the counter. With pins in, out, out and index
        // 1 for outputs, the first output compares 0 with 1 and the second matches. A negative
        // index matches no pin.
        if (seen++ != index)
            return false;
        candidate->AddRef();
        *pin = candidate;
        return true;
    });
    if (FAILED(hr))
        return hr;
    return *pin ? S_OK : E_FAIL;
}

HRESULT DSLibGetInputPin(IBaseFilter* filter, int index, IPin** pin)
{
    return DSLibGetPinByDirection(filter, PINDIR_INPUT, index, pin);
}

HRESULT DSLibGetOutputPin(IBaseFilter* filter, int index, IPin** pin)
{
    return DSLibGetPinByDirection(filter, PINDIR_OUTPUT, index, pin);
}

HRESULT DSLibCountOutputPins(int* count, IBaseFilter* filter, int kind)
{
    if (!count || !filter)
        return E_POINTER;
    *count = 0;
    ComPtr<IEnumPins> pins;
    HRESULT hr = filter->EnumPins(pins.Put());
    if (FAILED(hr))
        return hr;
    for (;;) {
        ComPtr<IPin> pin;
        if (pins->Next(1, pin.Put(), nullptr) != S_OK)
            return S_OK;
        if (!pin)
            return E_FAIL;
        PIN_DIRECTION direction;
        hr = pin->QueryDirection(&direction);
        if (FAILED(hr))
            return hr;
        if (direction != PINDIR_OUTPUT)
            continue;
        if (kind == -1) {
            ++*count;
            continue;
        }
        // Tested only once an output pin is reached, so a filter without output pins gives S_OK
        // and 0 for any kind.
        if (kind != 1) {
            *count = 0;
            return S_FALSE;
        }
        CMediaType first;
        hr = DSLibGetFirstOutputMediaType(pin.Get(), &first);
        if (FAILED(hr))
            return hr;
        // The first type alone decides: a pin that offers audio as its second type is not counted,
        // nor is a pin without types, which gives S_FALSE.
        if (hr == S_OK && (first.majortype == MEDIATYPE_Audio || first.majortype == MEDIATYPE_AnalogAudio))
            ++*count;
    }
}

HRESULT DSLibPinOffersType(IPin* pin, REFGUID majorType, const GUID* subtype)
{
    if (!pin)
        return E_POINTER;
    if (majorType == GUID_NULL)
        return E_INVALIDARG;
    bool found = false;
    const HRESULT hr = DSLibForEachMediaType(pin, [&](const AM_MEDIA_TYPE& type) {
        // Each type overwrites the flag, but the walk stops at the first match, so a true value is
        // never lost.
        found = type.majortype == majorType && (!subtype || type.subtype == *subtype);
        return found;
    });
    if (FAILED(hr))
        return hr;
    return found ? S_OK : E_FAIL;
}

HRESULT DSLibFindOutputPinByType(IPin** pin, IBaseFilter* filter, int index, GUID majorType, const GUID* subtype)
{
    if (!pin || !filter)
        return E_POINTER;
    *pin = nullptr;
    for (int outputIndex = 0;; ++outputIndex) {
        ComPtr<IPin> candidate;
        // Running out of output pins is what ends the loop. Each round looks the pin up afresh by
        // its position, and the pointer releases a pin that is not handed out.
        if (FAILED(DSLibGetOutputPin(filter, outputIndex, candidate.Put())))
            return E_FAIL;
        if (DSLibPinOffersType(candidate.Get(), majorType, subtype) != S_OK)
            continue;
        // The index counts matching pins only. For audio with index 1 and outputs video, audio,
        // audio, the first audio pin lowers the index to 0 and the second is returned.
        if (index-- == 0) {
            *pin = candidate.Detach();
            return S_OK;
        }
    }
}

HRESULT DSLibGetDvStreamKind(IPin* pin, int* kind, DVINFO* dvInfo)
{
    if (!pin || !kind || !dvInfo)
        return E_POINTER;
    *kind = 0;
    std::memset(dvInfo, 0, sizeof(*dvInfo));
    bool examined = false;
    HRESULT hr = DSLibForEachMediaType(pin, [&](const AM_MEDIA_TYPE& type) {
        examined = true;
        if (type.majortype == MEDIATYPE_Video && IsDvVideoSubtype(type.subtype))
            *kind = 2;
        else if (type.majortype == MEDIATYPE_Interleaved)
            *kind = 1;
        // A block of any other size is not copied, which leaves the zeros set above; the kind is
        // reported all the same.
        if (*kind && type.formattype == FORMAT_DvInfo && type.pbFormat && type.cbFormat == sizeof(DVINFO))
            std::memcpy(dvInfo, type.pbFormat, sizeof(DVINFO));
        // Stops after the first type whatever it is, so a DV type further down the list does not
        // count.
        return true;
    });
    if (FAILED(hr))
        return hr;
    return examined && *kind ? S_OK : S_FALSE;
}
