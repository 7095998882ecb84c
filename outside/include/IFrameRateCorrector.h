// The control interface of the "MS WMF Frame Rate Corrector" filter, which
// turns uncompressed video of any frame timing into a constant frame rate:
// pictures are dropped or repeated and every sample is timed anew. Callers use
// it by slot position, the three IUnknown methods being 0 to 2.
#pragma once

#include <objbase.h>

// {12DC17FC-7BD0-4A36-B568-5E2B061630D0}
inline constexpr IID IID_IFrameRateCorrector = {
    0x12DC17FC, 0x7BD0, 0x4A36, {0xB5, 0x68, 0x5E, 0x2B, 0x06, 0x16, 0x30, 0xD0}};

struct IFrameRateCorrector : public IUnknown
{
    // 3: the frames per second to deliver, 0.1 to 120.1 (E_INVALIDARG
    // otherwise); 25 until set. The output types offered from then on carry
    // its frame duration; VFW_E_WRONG_STATE while the filter streams.
    virtual HRESULT STDMETHODCALLTYPE SetFrameRate(double framesPerSecond) = 0;
    // 4: the frames per second it delivers.
    virtual HRESULT STDMETHODCALLTYPE GetFrameRate(double* framesPerSecond) = 0;
};
