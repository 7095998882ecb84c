// The bit-rate settings of the Ogg Vorbis encoder filter as the batch
// encoder gives them. Callers use it by position, the three IUnknown methods
// being 0 to 2.
#pragma once

#include <objbase.h>

// {EC0E4E48-2380-4A1E-A747-FEE20685C3A5}
inline constexpr IID IID_IVorbisEncoderSettings = {
    0xEC0E4E48, 0x2380, 0x4A1E, {0xA7, 0x47, 0xFE, 0xE2, 0x06, 0x85, 0xC3, 0xA5}};

struct IVorbisEncoderSettings : public IUnknown
{
    // 3: bit rates in bit/s, -1 for none: the nominal alone is a mean bit
    // rate, with a minimum or a maximum the rate is held within them. A
    // quality of 0 to 1000 (thousandths of the encoder's scale) instead of
    // -1 encodes by quality, the bit rates aside. E_INVALIDARG for values
    // the encoder cannot take, VFW_E_WRONG_STATE while it encodes.
    virtual HRESULT STDMETHODCALLTYPE SetBitrates(LONG minimum, LONG nominal, LONG maximum, LONG quality) = 0;
};
