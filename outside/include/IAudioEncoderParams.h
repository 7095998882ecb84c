// The encoding parameters of the outside audio encoders (Ogg Vorbis, MP3)
// and of the audio writer's own encoders. Callers use it by position, the
// three IUnknown methods being 0 to 2.
#pragma once

#include <objbase.h>

// {C0E64BD3-F644-40E6-9239-1200237C762F}
inline constexpr IID IID_IAudioEncoderParams = {
    0xC0E64BD3, 0xF644, 0x40E6, {0x92, 0x39, 0x12, 0x00, 0x23, 0x7C, 0x76, 0x2F}};

// The value of the VBR argument that asks for variable bit rate.
inline constexpr LONG AUDIO_ENCODER_VBR = 3;

struct IAudioEncoderParams : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Unused3() = 0;
    // 4: the input's sample rate (Hz), channel count and bits per sample,
    // the bit rate (bit/s) and, when not null, the VBR mode; the reserved
    // pointers are null. S_OK when the encoder takes the values as given;
    // 1 (S_FALSE) when it adjusted sample rate, channels or bit rate and
    // wrote the values it will use back; a failure when it cannot encode.
    virtual HRESULT STDMETHODCALLTYPE SetParameters(LONG* sampleRate, LONG* channels, LONG* bitsPerSample,
                                                    LONG* reserved4, LONG* reserved5, LONG* bitrate, LONG* reserved7,
                                                    LONG* vbrMode, LONG* reserved9, LONG* reserved10) = 0;
};
