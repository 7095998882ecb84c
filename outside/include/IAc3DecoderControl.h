// The private interface of the outside "AC3 Decoder" filter, as far as the
// library calls it: by position, the three IUnknown methods being 0 to 2.
// The decoder's settings: an output gain in dB (0 at first), dynamic range
// compression by the stream's own words (off at first) and a downmix to
// stereo (off at first). The downmix decides the output type that the
// decoder offers from then on; gain and compression apply from the next start
// of the stream.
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
    // Slot 14: reads the gain in dB and the compression's scale (1 on, 0 off).
    virtual HRESULT STDMETHODCALLTYPE GetLevels(double* first, double* second) = 0;
    // Slot 15: sets the gain in dB (-40 to 40, else E_INVALIDARG).
    virtual HRESULT STDMETHODCALLTYPE SetLevel(double value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused16() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused17() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused18() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused19() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused20() = 0;
    // Slot 21: the downmix to stereo, on when not 0.
    virtual HRESULT STDMETHODCALLTYPE SetOption21(int value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused22() = 0;
    // Slot 23: the dynamic range compression, on when not 0.
    virtual HRESULT STDMETHODCALLTYPE SetOption23(int value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused24() = 0;
    // Slot 25: reads whether the downmix is on (1, else 0) and the two values of slot 14.
    virtual HRESULT STDMETHODCALLTYPE GetState(int* flag, double* first, double* second) = 0;
};
