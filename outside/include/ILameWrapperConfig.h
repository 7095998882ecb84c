// The private interface of the LAME MP3 encoder filter ("PW LameWrapper"):
// its whole configuration as one 331-byte block in the layout of the LAME
// encoder's configuration structure. Callers use it by position, the three
// IUnknown methods being 0 to 2.
#pragma once

#include <objbase.h>

// {A30709DC-574C-468C-87DA-9118597D4B65}
inline constexpr CLSID CLSID_LameMp3Encoder = {
    0xA30709DC, 0x574C, 0x468C, {0x87, 0xDA, 0x91, 0x18, 0x59, 0x7D, 0x4B, 0x65}};

// {66CCF207-8F4A-4826-89FA-5EAE3F92A759}
inline constexpr IID IID_ILameWrapperConfig = {
    0x66CCF207, 0x8F4A, 0x4826, {0x89, 0xFA, 0x5E, 0xAE, 0x3F, 0x92, 0xA7, 0x59}};

// Values of the mode field.
enum : LONG {
    LAME_MODE_STEREO = 0,
    LAME_MODE_MONO = 3,
};

#pragma pack(push, 1)
struct LameWrapperConfigBlock
{
    BYTE header[12];     // the structure's kind, version and size
    DWORD sampleRate;    // input sample rate, Hz
    DWORD resampleRate;  // output sample rate, Hz; 0 = none
    LONG mode;           // LAME_MODE_*
    DWORD bitrate;       // kbit/s
    DWORD maxBitrate;    // kbit/s
    BYTE rest[299];
};
#pragma pack(pop)
static_assert(sizeof(LameWrapperConfigBlock) == 331, "the configuration block is 331 bytes");

struct ILameWrapperConfig : public IUnknown
{
    // 3: copies the filter's block.
    virtual HRESULT STDMETHODCALLTYPE GetConfig(LameWrapperConfigBlock* config) = 0;
    // 4: applies a whole block; a failure when the filter refuses it.
    virtual HRESULT STDMETHODCALLTYPE SetConfig(LameWrapperConfigBlock config) = 0;
};
