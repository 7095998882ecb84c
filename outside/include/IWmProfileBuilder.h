// How the "PW AVI WriterMs" filter learns the streams of an ASF or WMV file:
// a profile of one video and one audio stream record, given before the graph
// runs. Slot positions count the three IUnknown methods first.
//
// The video input takes uncompressed pictures that the filter encodes itself
// (MPEG-4 part 2 stored as "MP4S" when the record's subtype is MP4S, WMV2 for
// any other subtype), or compressed video that it stores as it is; the audio
// input takes 16-bit PCM that it encodes to WMA version 2 when the record's
// wave format is a WMA one, or audio already compressed (MP3, IMA ADPCM,
// G.726), which it stores as it is.
#pragma once

#include <objbase.h>
#include <mmreg.h>

#include <cstddef>

// {E035B1E0-AACB-4018-9343-E0F53C3281B3}
inline constexpr IID IID_IWmProfileBuilder = {
    0xE035B1E0, 0xAACB, 0x4018, {0x93, 0x43, 0xE0, 0xF5, 0x3C, 0x32, 0x81, 0xB3}};
// {EDC846D3-7E03-4495-B486-79B52FB9E942}
inline constexpr IID IID_IWmWriterAbort = {
    0xEDC846D3, 0x7E03, 0x4495, {0xB4, 0x86, 0x79, 0xB5, 0x2F, 0xB9, 0xE9, 0x42}};
// {5334504D-0000-0010-8000-00AA00389B71}
inline constexpr GUID WM_SUBTYPE_MP4S = {0x5334504D, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// Little-endian records; the bytes not named are zero.
struct BEWmVideoStreamInfo
{
    DWORD size;       // 408
    BYTE ownEncoder;  // 1: the filter's encoder makes the stream
    BYTE reserved1[3];
    GUID subtype;    // the encoder's subtype (WMV2, MP4S ...)
    WCHAR name[80];  // the stream's name, may be empty
    BYTE reserved2[164];
    DWORD bitrate;         // bits per second
    DWORD bufferWindowMs;  // 3000
    DWORD quality;         // 0 to 100
    double frameRate;      // frames per second
    LONG width;
    LONG height;
    DWORD keyFrameInterval;  // seconds between key frames
    BYTE reserved3[28];
};

// The wave format's address sits at offset 376 on both architectures: on
// x86_64 the 8-byte pointer fills the record's last 8 bytes, on i686 the
// 4-byte pointer is followed by 4 reserved bytes.
struct BEWmAudioStreamInfo
{
    DWORD size;       // 384
    BYTE ownEncoder;  // 1: the filter's encoder makes the stream
    BYTE reserved1[3];
    GUID subtype;    // the encoder's subtype, or the wave format tag's
    WCHAR name[80];  // the stream's name, may be empty
    BYTE reserved2[164];
    DWORD bufferWindowMs;  // 3000
    BYTE reserved3[20];
    DWORD formatSize;  // bytes of *format: 18 + cbSize
    const WAVEFORMATEX* format;
#ifndef _WIN64
    BYTE reserved4[4];
#endif
};

static_assert(sizeof(BEWmVideoStreamInfo) == 408);
static_assert(offsetof(BEWmVideoStreamInfo, subtype) == 8);
static_assert(offsetof(BEWmVideoStreamInfo, name) == 24);
static_assert(offsetof(BEWmVideoStreamInfo, bitrate) == 348);
static_assert(offsetof(BEWmVideoStreamInfo, frameRate) == 360);
static_assert(offsetof(BEWmVideoStreamInfo, keyFrameInterval) == 376);
static_assert(sizeof(BEWmAudioStreamInfo) == 384);
static_assert(offsetof(BEWmAudioStreamInfo, name) == 24);
static_assert(offsetof(BEWmAudioStreamInfo, bufferWindowMs) == 348);
static_assert(offsetof(BEWmAudioStreamInfo, formatSize) == 372);
static_assert(offsetof(BEWmAudioStreamInfo, format) == 376);

struct IWmProfileBuilder : public IUnknown
{
    // 3: forgets the streams given (while stopped).
    virtual HRESULT STDMETHODCALLTYPE ClearProfile() = 0;
    // 4: the streams given (0 to 2).
    virtual HRESULT STDMETHODCALLTYPE GetStreamCount(LONG* streams) = 0;
    // 5: the video stream (its record is copied), while the filter is stopped
    // (VFW_E_NOT_STOPPED otherwise; the streams begin as the graph pauses);
    // E_INVALIDARG for a record of another size or a negative size.
    virtual HRESULT STDMETHODCALLTYPE AddVideoStream(const BEWmVideoStreamInfo* info) = 0;
    // 6: the audio stream (its record and wave format are copied); as above.
    virtual HRESULT STDMETHODCALLTYPE AddAudioStream(const BEWmAudioStreamInfo* info) = 0;
};

struct IWmWriterAbort : public IUnknown
{
    // 3: from any thread: writing stops, the samples still coming are
    // refused, and the file begun is deleted instead of given its name.
    virtual HRESULT STDMETHODCALLTYPE Abort() = 0;
};
