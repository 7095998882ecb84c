// The private interface of the "PW G726 codec" filter, which encodes 16-bit
// PCM into IMA ADPCM (wave format tag 0x0011) or G.726 (0x0045). Callers
// use it by slot position, the three IUnknown methods being 0 to 2.
#pragma once

#include <objbase.h>
#include <mmreg.h>

// {529A3EC4-3397-415D-B873-23A265556FCA}
inline constexpr IID IID_IAdpcmCodecControl = {
    0x529A3EC4, 0x3397, 0x415D, {0xB8, 0x73, 0x23, 0xA2, 0x65, 0x55, 0x6F, 0xCA}};

// The wave format tags the codec produces.
#define ADPCM_CODEC_TAG_IMA 0x0011
#define ADPCM_CODEC_TAG_G726 0x0045

struct IAdpcmCodecControl : public IUnknown
{
    // 3: the wave format tag to produce (IMA ADPCM, the default, or G.726;
    // E_INVALIDARG for any other); VFW_E_WRONG_STATE once the output is connected.
    virtual HRESULT STDMETHODCALLTYPE SetFormatTag(WORD tag) = 0;
    // 4: the wave format tag it produces.
    virtual HRESULT STDMETHODCALLTYPE GetFormatTag(WORD* tag) = 0;
    // 5: completes the block at output as this codec encodes it: output's
    // wFormatTag (0 for the tag of SetFormatTag), nChannels and nSamplesPerSec
    // (where 0, input's) and, for G.726, wBitsPerSample (2 to 5 bits, 0 for 4)
    // are kept; the rest is filled in, the average bytes per second (whatever
    // output held) counted in bytes from the block size. The buffer holds
    // sizeof(WAVEFORMATEX) plus output's cbSize bytes; IMA ADPCM needs a cbSize
    // of at least 2 (the samples per block follow the header).
    // E_POINTER, E_INVALIDARG for formats it cannot encode.
    virtual HRESULT STDMETHODCALLTYPE CompleteFormat(const WAVEFORMATEX* input, WAVEFORMATEX* output) = 0;
};
