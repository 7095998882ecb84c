// The private interface of the "PW Black Border Filter", which puts each
// uncompressed picture unscaled in the middle of a black frame of a set size:
// bars above and below (letterbox) or at the sides (pillarbox); a picture
// larger than the frame loses its outer part. Callers use it by slot
// position, the three IUnknown methods being 0 to 2.
#pragma once

#include <objbase.h>

// {16A1CFA5-4BFA-4268-9044-7BB127AEAB12}
inline constexpr IID IID_IBlackBorder = {0x16A1CFA5, 0x4BFA, 0x4268, {0x90, 0x44, 0x7B, 0xB1, 0x27, 0xAE, 0xAB, 0x12}};

struct IBlackBorder : public IUnknown
{
    // 3: the frame size, even numbers from 16 to 4096 (E_INVALIDARG
    // otherwise); 0 by 0, the start, keeps each picture's own size. It takes
    // effect at the next connection of the output.
    virtual HRESULT STDMETHODCALLTYPE SetFrameSize(LONG width, LONG height) = 0;
    // 4: the frame size.
    virtual HRESULT STDMETHODCALLTYPE GetFrameSize(LONG* width, LONG* height) = 0;
};
