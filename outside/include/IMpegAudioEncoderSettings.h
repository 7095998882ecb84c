// The private interfaces of the MPEG-1 audio encoder filter ("Dunmarsh
// (Pellworth) MPEG Audio Encoder"), as far as the library calls them: by
// position, the three IUnknown methods being 0 to 2.
#pragma once

#include <objbase.h>

// {A38905D0-E067-4102-87A6-0468F3CB8767}
inline constexpr CLSID CLSID_MpegAudioEncoder = {
    0xA38905D0, 0xE067, 0x4102, {0x87, 0xA6, 0x04, 0x68, 0xF3, 0xCB, 0x87, 0x67}};

// {A38905B2-E067-4102-87A6-0468F3CB8767}
inline constexpr IID IID_IMpegAudioEncoderSettings = {
    0xA38905B2, 0xE067, 0x4102, {0x87, 0xA6, 0x04, 0x68, 0xF3, 0xCB, 0x87, 0x67}};

// {A38905B5-E067-4102-87A6-0468F3CB8767}
inline constexpr IID IID_IMpegAudioEncoderControl = {
    0xA38905B5, 0xE067, 0x4102, {0x87, 0xA6, 0x04, 0x68, 0xF3, 0xCB, 0x87, 0x67}};

// Values of the mode field.
enum : LONG {
    MPEG_AUDIO_MODE_TWO_CHANNELS = 1,
    MPEG_AUDIO_MODE_MONO = 3,
};

struct MpegAudioEncoderBlock
{
    LONG mode;   // MPEG_AUDIO_MODE_*
    LONG layer;  // 1 or 2
    LONG third;
    LONG bitrateIndex;  // 1 to 14 in the layer's bitrate table
    LONG fifth;
    LONG sixth;
    LONG seventh;
    LONG eighth;
    LONG ninth;
};

struct IMpegAudioEncoderSettings : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Unused3() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused4() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused5() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused6() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused7() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused8() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused9() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused10() = 0;
    // 11: copies the filter's block.
    virtual HRESULT STDMETHODCALLTYPE GetSettings(MpegAudioEncoderBlock* settings) = 0;
    // 12: applies a block.
    virtual HRESULT STDMETHODCALLTYPE SetSettings(const MpegAudioEncoderBlock* settings) = 0;
};

// Called once before a block is written.
struct IMpegAudioEncoderControl : public IUnknown
{
    // 3: the library passes 1.
    virtual HRESULT STDMETHODCALLTYPE Prepare(LONG value, LONG* result) = 0;
};
