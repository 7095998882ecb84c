// The private interface of the "PW AAC Audio Encoder" filter: the bit rate
// or the quality of its AAC-LC stream. Callers use it by slot position, the
// three IUnknown methods being 0 to 2; the unused slots answer E_NOTIMPL.
#pragma once

#include <objbase.h>

// {4F464646-6397-40AC-AFFF-664E1A0AAB38}
inline constexpr IID IID_IAacEncoderSettings = {
    0x4F464646, 0x6397, 0x40AC, {0xAF, 0xFF, 0x66, 0x4E, 0x1A, 0x0A, 0xAB, 0x38}};

// The quality range of SetQuality.
#define AAC_ENCODER_MIN_QUALITY 1
#define AAC_ENCODER_MAX_QUALITY 100

// SetPeakBitrate's value that lets the rate float around the mean.
#define AAC_ENCODER_NO_PEAK (-1)

struct IAacEncoderSettings : public IUnknown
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
    // 12: encode by bit rate (bit/s, 8000 to 320000, else E_INVALIDARG).
    virtual HRESULT STDMETHODCALLTYPE SetBitrate(LONG bitsPerSecond) = 0;
    // 13: the bit rate in bit/s; 0 while the encoder goes by quality.
    virtual HRESULT STDMETHODCALLTYPE GetBitrate(LONG* bitsPerSecond) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused14() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused15() = 0;
    // 16: encode by quality, AAC_ENCODER_MIN_QUALITY to AAC_ENCODER_MAX_QUALITY
    // (E_INVALIDARG otherwise); the bit rate follows the sound.
    virtual HRESULT STDMETHODCALLTYPE SetQuality(LONG quality) = 0;
    // 17: the quality; 0 while the encoder goes by bit rate.
    virtual HRESULT STDMETHODCALLTYPE GetQuality(LONG* quality) = 0;
    // 18: AAC_ENCODER_NO_PEAK (frames may exceed the bit rate) or 0 (no frame
    // above it); E_INVALIDARG for other values. The encoder aims at the bit
    // rate as a mean either way.
    virtual HRESULT STDMETHODCALLTYPE SetPeakBitrate(LONG bitsPerSecond) = 0;
};
