// The private interface of the "Audio format transformation filter.", which
// turns integer PCM into PCM of another sample rate, channel count and
// sample width. Callers use slot 4; the three IUnknown methods are slots 0
// to 2.
#pragma once

#include <dshow.h>

// {32742DA4-D60B-434F-ABB6-C043425BADDE}
inline constexpr CLSID CLSID_PwAudioTransform = {
    0x32742DA4, 0xD60B, 0x434F, {0xAB, 0xB6, 0xC0, 0x43, 0x42, 0x5B, 0xAD, 0xDE}};

// {370F66FF-9AD5-408C-BDFF-1321C58606CD}
inline constexpr IID IID_IAudioTransformControl = {
    0x370F66FF, 0x9AD5, 0x408C, {0xBD, 0xFF, 0x13, 0x21, 0xC5, 0x86, 0x06, 0xCD}};

struct IAudioTransformControl : public IUnknown
{
    // 3: a copy of the output type that SetOutputType gave (the caller frees
    // its format block); S_FALSE and an empty type when none was given.
    virtual HRESULT STDMETHODCALLTYPE GetOutputType(AM_MEDIA_TYPE* type) = 0;
    // 4: the integer PCM type that the output offers first; without one it
    // offers the input's rate and channels at 16 bits. A connection made
    // with a type of its own takes that type. VFW_E_TYPE_NOT_ACCEPTED for a
    // type the filter cannot give.
    virtual HRESULT STDMETHODCALLTYPE SetOutputType(const AM_MEDIA_TYPE* type) = 0;
};
