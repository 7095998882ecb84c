// The information interface of the outside disc source filters (DVD-Video
// and audio CD) and the records it fills. The audio-CD source shows its
// tracks as the chapters of one title. Slot numbers count the three IUnknown
// methods as 0 to 2.
#pragma once

#include <objbase.h>

// {5E774A9A-8B36-4A21-8D2A-F02C47B5FB10}
inline constexpr IID IID_IDvdSourceInfo = {
    0x5E774A9A, 0x8B36, 0x4A21, {0x8D, 0x2A, 0xF0, 0x2C, 0x47, 0xB5, 0xFB, 0x10}};

// Audio coding numbers of the stream records.
enum DvdAudioCoding : LONG {
    DVD_AUDIO_AC3 = 0,
    DVD_AUDIO_MPEG1 = 2,
    DVD_AUDIO_MPEG2 = 3,
    DVD_AUDIO_LPCM = 4,
    DVD_AUDIO_DTS = 6,
};

// One title (120 bytes).
struct DvdSourceTitleInfo
{
    LONG size;  // 120
    LONG width;
    LONG height;
    LONG aspectX;  // display aspect, 4:3 or 16:9; 0 for audio
    LONG aspectY;
    LONG videoCoding;   // 1 MPEG-1, 2 MPEG-2, 0 none
    double frameRate;   // 0 for audio
    LONGLONG duration;  // 100-ns units
    LONG chapterCount;
    LONG audioCount;
    LONG subpictureCount;
    LONG titleSet;  // the title set (VTS) number, 0 for a CD
    BYTE reserved[64];
};
static_assert(sizeof(DvdSourceTitleInfo) == 120, "title record");

// One audio stream of a title.
struct DvdSourceAudioStreamInfo
{
    LONG size;
    LONG streamId;      // 0x80.. AC-3, 0x88.. DTS, 0xA0.. LPCM, 0xC0.. MPEG; 0 for a CD
    char language[64];  // "English", or the two-letter code for a language without a name here
    char languageCode[4];
    LONG coding;  // DvdAudioCoding
    LONG channels;
    LONG sampleRate;
    LONG bitsPerSample;
};

// One sub-picture stream of a title.
struct DvdSourceSubpictureInfo
{
    LONG size;
    LONG streamId;  // 0x20..0x3F
    char languageCode[4];
    char language[64];
};

struct IDvdSourceInfo : public IUnknown
{
    // Slot 3: the disc's volume name.
    virtual HRESULT STDMETHODCALLTYPE GetVolumeName(char* buffer, LONG capacity, LONG* length) = 0;
    // Slot 4: E_NOTIMPL in the stand-ins.
    virtual HRESULT STDMETHODCALLTYPE GetDiscSerial(LONG* high, LONG* low, LONG reserved) = 0;
    // Slot 5: the region mask of the disc and the region of the drive (0: none).
    virtual HRESULT STDMETHODCALLTYPE GetRegions(LONG* discMask, LONG* driveRegion) = 0;
    // Slot 6: never called by the library.
    virtual HRESULT STDMETHODCALLTYPE Unused6() = 0;
    // Slot 7: the number of title sets (tracks for a CD).
    virtual HRESULT STDMETHODCALLTYPE GetDiscValue(LONG* value) = 0;
    // Slot 8.
    virtual HRESULT STDMETHODCALLTYPE GetTitleCount(LONG* count) = 0;
    // Slot 9: (title, 0, out duration, 0).
    virtual HRESULT STDMETHODCALLTYPE GetTitleDuration(LONG title, LONG reserved1, LONGLONG* duration,
                                                       LONG reserved2) = 0;
    // Slot 10.
    virtual HRESULT STDMETHODCALLTYPE GetTitleInfo(LONG title, DvdSourceTitleInfo* info) = 0;
    // Slot 11.
    virtual HRESULT STDMETHODCALLTYPE GetTitleAudioCount(LONG title, LONG* count) = 0;
    // Slot 12.
    virtual HRESULT STDMETHODCALLTYPE GetTitleAudioInfo(LONG title, LONG stream, DvdSourceAudioStreamInfo* info) = 0;
    // Slot 13.
    virtual HRESULT STDMETHODCALLTYPE GetTitleSubpictureCount(LONG title, LONG* count) = 0;
    // Slot 14.
    virtual HRESULT STDMETHODCALLTYPE GetTitleSubpictureInfo(LONG title, LONG stream,
                                                             DvdSourceSubpictureInfo* info) = 0;
    // Slot 15: a failure when the title does not exist.
    virtual HRESULT STDMETHODCALLTYPE GetChapterCount(LONG title, LONG* count) = 0;
    // Slot 16: (title, chapter, 0, out duration).
    virtual HRESULT STDMETHODCALLTYPE GetChapterDuration(LONG title, LONG chapter, LONG reserved,
                                                         LONGLONG* duration) = 0;
    // Slot 17: two texts of a chapter; each out value is 1 when its text is
    // set, and the flag tells whether the second one is the better name.
    virtual HRESULT STDMETHODCALLTYPE GetChapterText(LONG title, LONG chapter, LONG* firstSet, char* first,
                                                     LONG firstCapacity, LONG* secondSet, char* second,
                                                     LONG secondCapacity, LONG* preferSecond) = 0;
    // Slot 18: the number of angles of a title.
    virtual HRESULT STDMETHODCALLTYPE GetTitleAngleCount(LONG title, LONG* count) = 0;
    // Slot 19: the title that the filter's outputs show.
    virtual HRESULT STDMETHODCALLTYPE GetCurrentTitle(LONG* title) = 0;
    // Slot 20: (title, chapter, 0, out start in 100-ns units from the title's start).
    virtual HRESULT STDMETHODCALLTYPE GetChapterStart(LONG title, LONG chapter, LONG reserved, LONGLONG* start) = 0;
    // Slots 21 and 22: E_NOTIMPL in the stand-ins.
    virtual HRESULT STDMETHODCALLTYPE GetTitleText(LONG title, LONG* set, char* buffer, LONG capacity, LONG* length,
                                                   LONG reserved) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAudioText(LONG title, LONG stream, char* buffer, LONG capacity, LONG* length,
                                                   LONG reserved) = 0;
};
