/*
 * Reads the media types that pins offer and picks out those a caller can use. The pin functions
 * pass a callback to the enumeration helpers, where true ends the walk and false asks for the next
 * type. The callback leaves its outcome in a local variable, and a failed enumeration takes
 * precedence over it. DSLibSelectOutputMediaType uses DSLibCheckVideoType as its filter, so both
 * follow the same flags and subtype rules.
 */
#include "DSLibGraphHelpers.h"

#include "DSLibEnumerate.h"

#include <dvdmedia.h>

HRESULT DSLibGetFirstOutputMediaType(IPin* pin, AM_MEDIA_TYPE* type)
{
    if (!pin || !type)
        return E_POINTER;
    // Stays S_FALSE when the callback never runs, which is how a pin without a type to give is
    // reported.
    HRESULT copied = S_FALSE;
    const HRESULT hr = DSLibForEachOutputMediaType(pin, [&](const AM_MEDIA_TYPE& first) {
        copied = CopyMediaType(type, &first);
        return true;
    });
    return FAILED(hr) ? hr : copied;
}

HRESULT DSLibGetPinWaveFormat(IPin* pin, WAVEFORMATEX* format)
{
    if (!pin || !format)
        return E_POINTER;
    bool found = false;
    const HRESULT hr = DSLibForEachMediaType(pin, [&](const AM_MEDIA_TYPE& type) {
        if (type.majortype != MEDIATYPE_Audio)
            return false;
        WAVEFORMATEX copy;
        // An audio type without a usable wave block does not end the search; a later type may
        // still have one.
        if (CopyFormatPrefix(type, FORMAT_WaveFormatEx, copy) == 0)
            return false;
        *format = copy;
        found = true;
        return true;
    });
    if (FAILED(hr))
        return hr;
    return found ? S_OK : S_FALSE;
}

HRESULT DSLibCheckVideoType(const AM_MEDIA_TYPE* type, DWORD flags, const GUID* subtypes)
{
    if (!type)
        return E_POINTER;
    if (type->majortype != MEDIATYPE_Video)
        return E_INVALIDARG;
    // Without any flag no format check is made either. The two format flags are both applied when
    // both are set, so 0x6 would demand two format types at once and refuses every type.
    if (!(flags & DSLIB_VIDEO_ANY_FORMAT)) {
        if ((flags & DSLIB_VIDEO_VIDEOINFO) && type->formattype != FORMAT_VideoInfo)
            return E_INVALIDARG;
        if (flags & DSLIB_VIDEO_VIDEOINFO2_PROGRESSIVE) {
            if (type->formattype != FORMAT_VideoInfo2)
                return E_INVALIDARG;
            if (!type->pbFormat)
                return E_POINTER;
            // Zero interlace flags mean progressive frames. The header is null when the block is
            // too short to hold the whole structure.
            const auto* header = FormatBlockAs<VIDEOINFOHEADER2>(*type, FORMAT_VideoInfo2);
            if (!header || header->dwInterlaceFlags != 0)
                return E_INVALIDARG;
        }
    }
    if (subtypes) {
        for (const GUID* subtype = subtypes; *subtype != GUID_NULL; ++subtype)
            if (type->subtype == *subtype)
                return S_OK;
        return E_INVALIDARG;
    }
    for (const GUID& subtype : {MEDIASUBTYPE_RGB24, MEDIASUBTYPE_RGB32, MEDIASUBTYPE_YUY2, MEDIASUBTYPE_YV12})
        if (type->subtype == subtype)
            return S_OK;
    return E_INVALIDARG;
}

HRESULT DSLibSelectOutputMediaType(IPin* pin, AM_MEDIA_TYPE* type, DWORD flags, const GUID* subtypes)
{
    if (!pin || !type)
        return E_POINTER;
    // The type must be initialised on entry, since its old format block is freed here. Zeroing it
    // drops the freed pointer, so the caller can free the type again after a failure.
    FreeMediaType(*type);
    std::memset(type, 0, sizeof(*type));
    PIN_DIRECTION direction;
    HRESULT hr = pin->QueryDirection(&direction);
    if (FAILED(hr))
        return hr;
    if (direction != PINDIR_OUTPUT)
        return E_INVALIDARG;
    HRESULT result = E_FAIL;
    hr = DSLibForEachMediaType(pin, [&](const AM_MEDIA_TYPE& candidate) {
        if (DSLibCheckVideoType(&candidate, flags, subtypes) != S_OK)
            return false;
        result = CopyMediaType(type, &candidate);
        return true;
    });
    return FAILED(hr) ? hr : result;
}

HRESULT DSLibGetMpeg4DecoderFourcc(const AM_MEDIA_TYPE* type, DWORD* fourcc)
{
    if (!type)
        return E_POINTER;
    const BITMAPINFOHEADER* bitmap = nullptr;
    if (const auto* info = FormatBlockAs<VIDEOINFOHEADER>(*type, FORMAT_VideoInfo))
        bitmap = &info->bmiHeader;
    else if (const auto* info2 = FormatBlockAs<VIDEOINFOHEADER2>(*type, FORMAT_VideoInfo2))
        bitmap = &info2->bmiHeader;
    if (!bitmap)
        return E_FAIL;
    // The family test gives 0 for a member, so a nonzero result means a foreign FOURCC; the out
    // value is then left untouched.
    if (DSLibIsMpeg4DecoderFourcc(bitmap->biCompression) != 0)
        return S_FALSE;
    if (fourcc)
        *fourcc = bitmap->biCompression;
    return S_OK;
}
