// The fixed-size records that describe one audio and one video stream of a
// source, the summary of an opened media, and the functions that fill the
// format fields of the stream records from a pin. The records are memory
// images whose offsets are part of their format: readers check the size
// field first.
#pragma once

#include <dshow.h>

#include <cstddef>

struct DSLibAudioStreamInfo
{
    DWORD size;             // 552
    char description[512];  // free text of the producer, NUL-terminated
    DWORD reserved1;
    WORD formatTag;
    WORD channels;
    DWORD samplesPerSec;
    DWORD avgBytesPerSec;
    DWORD bitsPerSample;
    double durationSeconds;  // 0 when unknown
    LONG streamIndex;        // among the source's audio streams, from 0
    DWORD reserved2;
};

struct DSLibVideoStreamInfo
{
    DWORD size;  // 584
    char description[512];
    DWORD reserved1;
    LONG width;
    LONG height;  // negative for top-down pictures
    DWORD planes;
    DWORD bitCount;
    DWORD compression;  // FOURCC
    DWORD reserved2;
    double durationSeconds;
    LONGLONG duration;  // 100-ns units
    double frameRate;   // frames per second, 0 when unknown
    DWORD aspectX;
    DWORD aspectY;
    LONG streamIndex;  // among the source's video streams, from 0
    DWORD reserved3;
};

// The layout of VIDEOINFOHEADER2 without colour table or masks.
struct DSLibVideoHeader
{
    RECT source;
    RECT target;
    DWORD bitRate;
    DWORD bitErrorRate;
    REFERENCE_TIME avgTimePerFrame;
    DWORD interlaceFlags;
    DWORD copyProtectFlags;
    DWORD aspectX;
    DWORD aspectY;
    DWORD controlFlags;
    DWORD reserved;
    BITMAPINFOHEADER bitmap;
};

// The text tags of a media: 30 characters and a terminator each.
struct DSLibMediaTags
{
    char title[31];
    char artist[31];
    char album[31];
    char year[5];
    char comment[31];
    char genre[31];
    LONG track;    // -1 when none
    LONG genreId;  // -1 when none
};

struct DSLibMediaSummary
{
    DWORD size;          // 720
    GUID kind;           // the source kind of the media
    char kindName[512];  // the kind's name when the GUID table knows it
    DSLibMediaTags tags;
    BYTE reserved[20];
};

static_assert(sizeof(DSLibAudioStreamInfo) == 552, "audio stream record");
static_assert(offsetof(DSLibAudioStreamInfo, formatTag) == 520, "audio stream record");
static_assert(offsetof(DSLibAudioStreamInfo, durationSeconds) == 536, "audio stream record");
static_assert(offsetof(DSLibAudioStreamInfo, streamIndex) == 544, "audio stream record");
static_assert(sizeof(DSLibVideoStreamInfo) == 584, "video stream record");
static_assert(offsetof(DSLibVideoStreamInfo, width) == 520, "video stream record");
static_assert(offsetof(DSLibVideoStreamInfo, durationSeconds) == 544, "video stream record");
static_assert(offsetof(DSLibVideoStreamInfo, frameRate) == 560, "video stream record");
static_assert(offsetof(DSLibVideoStreamInfo, streamIndex) == 576, "video stream record");
static_assert(sizeof(DSLibVideoHeader) == 112, "video header");
static_assert(sizeof(DSLibMediaSummary) == 720, "media summary");
static_assert(offsetof(DSLibMediaSummary, tags) == 532, "media summary");
static_assert(offsetof(DSLibMediaTags, track) == 160, "media tags");

// The header from the pin's connection type, else (output pins) from its
// first VideoInfo2 or MPEG-2 type, else its first type. S_OK; S_FALSE for an
// unconnected input pin or a format without a video header; E_FAIL for an
// output pin without types; E_POINTER for null. The header is zeroed first.
HRESULT DSLibGetPinVideoHeader(IPin* pin, DSLibVideoHeader* header);
// Zeroes the record and fills size, picture fields, aspect and frame rate
// from the pin's video header; a failure of the header leaves it all zero.
HRESULT DSLibGetVideoStreamInfo(IPin* pin, DSLibVideoStreamInfo* info);
// Zeroes the record and fills size and format fields from the pin's first
// wave format; S_FALSE (size set) when the pin offers none.
HRESULT DSLibGetAudioStreamInfo(IPin* pin, DSLibAudioStreamInfo* info);
// The format fields of the record from a wave format.
void DSLibSetAudioFormat(DSLibAudioStreamInfo& info, const WAVEFORMATEX& format);

// Empty records with their size fields set.
DSLibAudioStreamInfo DSLibEmptyAudioStreamInfo();
DSLibVideoStreamInfo DSLibEmptyVideoStreamInfo();
