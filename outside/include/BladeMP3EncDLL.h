// The encoder interface that MP3 programs load from "lame_enc.dll": a stream
// is opened with a configuration record, fed with chunks of 16-bit samples
// and flushed; the records are packed and little endian.
#pragma once

#include <windows.h>

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned long BE_ERR;
typedef unsigned long HBE_STREAM;
typedef HBE_STREAM* PHBE_STREAM;

#define BE_ERR_SUCCESSFUL 0x00000000UL
#define BE_ERR_INVALID_FORMAT 0x00000001UL
#define BE_ERR_INVALID_FORMAT_PARAMETERS 0x00000002UL
#define BE_ERR_NO_MORE_HANDLES 0x00000003UL
#define BE_ERR_INVALID_HANDLE 0x00000004UL
#define BE_ERR_BUFFER_TOO_SMALL 0x00000005UL

// dwConfig: the short MP3 form or the LAME form (LHV1) of the record.
#define BE_CONFIG_MP3 0
#define BE_CONFIG_LAME 256

#define BE_MP3_MODE_STEREO 0
#define BE_MP3_MODE_JSTEREO 1
#define BE_MP3_MODE_DUALCHANNEL 2
#define BE_MP3_MODE_MONO 3

#define MPEG1 1
#define MPEG2 0

#define CURRENT_STRUCT_VERSION 1
#define CURRENT_STRUCT_SIZE sizeof(BE_CONFIG)

#define BE_MAX_HOMEPAGE 128

typedef enum {
    VBR_METHOD_NONE = -1,
    VBR_METHOD_DEFAULT = 0,
    VBR_METHOD_OLD = 1,
    VBR_METHOD_NEW = 2,
    VBR_METHOD_MTRH = 3,
    VBR_METHOD_ABR = 4
} VBRMETHOD;

typedef enum {
    LQP_NOPRESET = -1,
    LQP_NORMAL_QUALITY = 0,
    LQP_LOW_QUALITY = 1,
    LQP_HIGH_QUALITY = 2,
    LQP_VOICE_QUALITY = 3,
    LQP_R3MIX = 4,
    LQP_VERYHIGH_QUALITY = 5,
    LQP_STANDARD = 6,
    LQP_FAST_STANDARD = 7,
    LQP_EXTREME = 8,
    LQP_FAST_EXTREME = 9,
    LQP_INSANE = 10,
    LQP_ABR = 11,
    LQP_CBR = 12,
    LQP_MEDIUM = 13,
    LQP_FAST_MEDIUM = 14,
    LQP_PHONE = 1000,
    LQP_SW = 2000,
    LQP_AM = 3000,
    LQP_FM = 4000,
    LQP_VOICE = 5000,
    LQP_RADIO = 6000,
    LQP_TAPE = 7000,
    LQP_HIFI = 8000,
    LQP_CD = 9000,
    LQP_STUDIO = 10000
} LAME_QUALITY_PRESET;

#pragma pack(push, 1)

typedef struct
{
    DWORD dwConfig;
    union
    {
        struct
        {
            DWORD dwSampleRate;
            BYTE byMode;
            WORD wBitrate;  // kbit/s
            BOOL bPrivate;
            BOOL bCRC;
            BOOL bCopyright;
            BOOL bOriginal;
        } mp3;
        struct
        {
            DWORD dwStructVersion;
            DWORD dwStructSize;
            DWORD dwSampleRate;    // of the input
            DWORD dwReSampleRate;  // of the output; 0 lets the encoder choose
            LONG nMode;
            DWORD dwBitrate;     // kbit/s; the minimum with VBR
            DWORD dwMaxBitrate;  // kbit/s, with VBR
            LONG nPreset;        // LAME_QUALITY_PRESET
            DWORD dwMpegVersion;
            DWORD dwPsyModel;
            DWORD dwEmphasis;
            BOOL bPrivate;
            BOOL bCRC;
            BOOL bCopyright;
            BOOL bOriginal;
            BOOL bWriteVBRHeader;
            BOOL bEnableVBR;
            INT nVBRQuality;     // 0 (best) to 9
            DWORD dwVbrAbr_bps;  // mean bit rate with VBR_METHOD_ABR
            VBRMETHOD nVbrMethod;
            BOOL bNoRes;
            BOOL bStrictIso;
            // Low byte the quality 0 (best) to 9, high byte its complement;
            // other values leave the encoder's default.
            WORD nQuality;
            BYTE btReserved[255 - 4 * sizeof(DWORD) - sizeof(WORD)];
        } LHV1;
    } format;
} BE_CONFIG, *PBE_CONFIG;

typedef struct
{
    BYTE byDLLMajorVersion;
    BYTE byDLLMinorVersion;
    BYTE byMajorVersion;  // of the encoder
    BYTE byMinorVersion;
    BYTE byDay;
    BYTE byMonth;
    WORD wYear;
    CHAR zHomepage[BE_MAX_HOMEPAGE + 1];
    BYTE byAlphaLevel;
    BYTE byBetaLevel;
    BYTE byMMXEnabled;
    BYTE btReserved[125];
} BE_VERSION, *PBE_VERSION;

#pragma pack(pop)

// dwSamples receives the number of samples (of all channels) per chunk,
// dwBufferSize the size that an output buffer needs.
BE_ERR __cdecl beInitStream(PBE_CONFIG pbeConfig, PDWORD dwSamples, PDWORD dwBufferSize, PHBE_STREAM phbeStream);
// nSamples samples of all channels, interleaved.
BE_ERR __cdecl beEncodeChunk(HBE_STREAM hbeStream, DWORD nSamples, PSHORT pSamples, PBYTE pOutput, PDWORD pdwOutput);
// nSamples samples per channel, floats in the 16-bit range.
BE_ERR __cdecl beEncodeChunkFloatS16NI(HBE_STREAM hbeStream, DWORD nSamples, PFLOAT buffer_l, PFLOAT buffer_r,
                                       PBYTE pOutput, PDWORD pdwOutput);
BE_ERR __cdecl beDeinitStream(HBE_STREAM hbeStream, PBYTE pOutput, PDWORD pdwOutput);
BE_ERR __cdecl beCloseStream(HBE_STREAM hbeStream);
VOID __cdecl beVersion(PBE_VERSION pbeVersion);
// Writes the VBR (Xing/Info) frame of the stream closed last into the file.
BE_ERR __cdecl beWriteVBRHeader(LPCSTR lpszFileName);
// Writes the stream's Info frame into the file, then closes the stream.
BE_ERR __cdecl beWriteInfoTag(HBE_STREAM hbeStream, LPCSTR lpszFileName);

typedef BE_ERR(__cdecl* BEINITSTREAM)(PBE_CONFIG, PDWORD, PDWORD, PHBE_STREAM);
typedef BE_ERR(__cdecl* BEENCODECHUNK)(HBE_STREAM, DWORD, PSHORT, PBYTE, PDWORD);
typedef BE_ERR(__cdecl* BEENCODECHUNKFLOATS16NI)(HBE_STREAM, DWORD, PFLOAT, PFLOAT, PBYTE, PDWORD);
typedef BE_ERR(__cdecl* BEDEINITSTREAM)(HBE_STREAM, PBYTE, PDWORD);
typedef BE_ERR(__cdecl* BECLOSESTREAM)(HBE_STREAM);
typedef VOID(__cdecl* BEVERSION)(PBE_VERSION);
typedef BE_ERR(__cdecl* BEWRITEVBRHEADER)(LPCSTR);
typedef BE_ERR(__cdecl* BEWRITEINFOTAG)(HBE_STREAM, LPCSTR);

#ifdef __cplusplus
}

static_assert(sizeof(BE_CONFIG) == 331, "BE_CONFIG is 331 bytes");
static_assert(offsetof(BE_CONFIG, format.LHV1.dwSampleRate) == 12, "LHV1 layout");
static_assert(offsetof(BE_CONFIG, format.LHV1.dwMaxBitrate) == 28, "LHV1 layout");
static_assert(offsetof(BE_CONFIG, format.LHV1.nQuality) == 92, "LHV1 layout");
#endif
