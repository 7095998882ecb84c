// The private interface of the "Audio Normalizer" filter, which changes the
// volume of integer PCM by a level in percent (100 leaves it as it is; the
// samples are held within their range). Callers use slot 4; the three
// IUnknown methods are slots 0 to 2.
#pragma once

#include <objbase.h>

// {F6B16EDA-47C9-4E81-A441-492A3394604A}
inline constexpr CLSID CLSID_PwAudioNormalizer = {
    0xF6B16EDA, 0x47C9, 0x4E81, {0xA4, 0x41, 0x49, 0x2A, 0x33, 0x94, 0x60, 0x4A}};

// {0F8F46E1-FD06-47A2-BA33-1C5CF1770E16}
inline constexpr IID IID_IAudioNormalizer = {
    0x0F8F46E1, 0xFD06, 0x47A2, {0xBA, 0x33, 0x1C, 0x5C, 0xF1, 0x77, 0x0E, 0x16}};

// The levels the normaliser takes, in percent.
#define AUDIO_NORMALIZER_MAX_LEVEL 500

struct IAudioNormalizer : public IUnknown
{
    // 3: the level in percent.
    virtual HRESULT STDMETHODCALLTYPE GetVolumeLevel(LONG* percent) = 0;
    // 4: the level in percent, 0 to AUDIO_NORMALIZER_MAX_LEVEL (E_INVALIDARG
    // otherwise); it applies from the next sample on.
    virtual HRESULT STDMETHODCALLTYPE SetVolumeLevel(LONG percent) = 0;
};
