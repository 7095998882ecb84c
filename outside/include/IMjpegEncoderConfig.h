// The private interface of the "QVM2 MJPEG Encoder" filter. Callers use it
// by position, the three IUnknown methods being 0 to 2.
#pragma once

#include <objbase.h>

// {E402F7B4-4A08-4B87-AF33-EC9EF7D9ECE4}
inline constexpr IID IID_IMjpegEncoderConfig = {
    0xE402F7B4, 0x4A08, 0x4B87, {0xAF, 0x33, 0xEC, 0x9E, 0xF7, 0xD9, 0xEC, 0xE4}};

struct IMjpegEncoderConfig : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Unused3() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused4() = 0;
    // 5: 1 holds the bit rate of slot 7, 0 encodes at a fixed quality.
    virtual HRESULT STDMETHODCALLTYPE SetBitrateControl(LONG on) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused6() = 0;
    // 7: the bit rate in kbit/s (8 to 8000; E_INVALIDARG outside).
    virtual HRESULT STDMETHODCALLTYPE SetBitrate(LONG kbps) = 0;
};
