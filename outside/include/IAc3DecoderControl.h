// The private interface of the outside "AC3 Decoder" filter, as far as the
// library calls it: by position, the three IUnknown methods being 0 to 2.
// The meaning of the options belongs to the decoder.
#pragma once

#include <objbase.h>

// {E4539501-C609-46EA-AD2A-0E9700245683}
inline constexpr IID IID_IAc3DecoderControl = {
    0xE4539501, 0xC609, 0x46EA, {0xAD, 0x2A, 0x0E, 0x97, 0x00, 0x24, 0x56, 0x83}};

struct IAc3DecoderControl : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Unused3() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused4() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused5() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused6() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused7() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused8() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused9() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused10() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused11() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused12() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused13() = 0;
    // Slot 14: reads two values.
    virtual HRESULT STDMETHODCALLTYPE GetLevels(double* first, double* second) = 0;
    // Slot 15.
    virtual HRESULT STDMETHODCALLTYPE SetLevel(double value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused16() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused17() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused18() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused19() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused20() = 0;
    // Slot 21.
    virtual HRESULT STDMETHODCALLTYPE SetOption21(int value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused22() = 0;
    // Slot 23.
    virtual HRESULT STDMETHODCALLTYPE SetOption23(int value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused24() = 0;
    // Slot 25: reads a flag and two values.
    virtual HRESULT STDMETHODCALLTYPE GetState(int* flag, double* first, double* second) = 0;
};
