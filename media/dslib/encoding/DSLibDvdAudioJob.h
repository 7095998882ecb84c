// The value records in which the extraction page describes a DVD/CD audio
// conversion: one destination file (DSLibDvdAudioJob) and the ordered source
// segments whose audio goes into it (DSLibDvdAudioItem).
#pragma once

#include "DSLibAudioCodecInfo.h"
#include "DSLibMediaComment.h"

#include <windows.h>

#include <string>
#include <vector>

// Empties the string and copies the text when it is not null.
void DSLibAssignString(std::string& target, LPCSTR text);
// E_POINTER for a null text, else assigns it.
HRESULT DSLibAssignStringChecked(std::string& target, LPCSTR text);

// Source kinds of an item.
// {BD40C5F0-DD12-49E6-93B4-553F025E4AE1}
inline constexpr GUID DSLIB_SOURCE_DVD_VIDEO = {
    0xBD40C5F0, 0xDD12, 0x49E6, {0x93, 0xB4, 0x55, 0x3F, 0x02, 0x5E, 0x4A, 0xE1}};
// {754DBBCE-B312-4E0D-9A78-372C9F6736A6}
inline constexpr GUID DSLIB_SOURCE_AUDIO_CD = {
    0x754DBBCE, 0xB312, 0x4E0D, {0x9A, 0x78, 0x37, 0x2C, 0x9F, 0x67, 0x36, 0xA6}};

// One source segment: a DVD title or chapter, or an audio-CD track.
struct DSLibDvdAudioItem
{
    DSLibDvdAudioItem() { Reset(); }

    void Reset();
    // The first chapter or track, -1 when there is none.
    LONG GetFirstIndex() const;

    std::string sourcePath;           // DVD folder or audio-CD source path
    GUID sourceKind;                  // DSLIB_SOURCE_DVD_VIDEO or DSLIB_SOURCE_AUDIO_CD
    BYTE cd;                          // must be set for an item that is not DVD-Video
    BYTE refused;                     // the converter refuses an item with it set
    LONG title;                       // DVD title number
    LONG secondNumber;                // carried into error reports
    std::vector<LONG> indexes;        // DVD chapters or CD tracks; the first is used
    std::vector<LONG> secondIndexes;  // carried
    LONG audioIndex;                  // among the source's audio pins, or -1
    LONG streamId;                    // looked for when the audio index is -1; 0 = none
    LONGLONG begin;                   // 100-ns units
    LONGLONG end;
    DSLibAudioCodecInfo codecInfo;  // carried
};

// One destination file with its format, encoder parameters, tags and items.
struct DSLibDvdAudioJob
{
    DSLibDvdAudioJob() { Reset(); }

    // Keeps the items; everything else goes back to its reset value.
    void Reset();
    // Each out value may be null.
    HRESULT GetAudioParams(LONG* bitrate, LONG* channels, LONG* sampleRate) const;
    HRESULT SetOutputFormat(DWORD data1, DWORD data2, DWORD data3, DWORD data4);
    // Appends a copy and adds its span (end - begin) to the total length.
    HRESULT AddItem(DSLibDvdAudioItem item);
    // Empties the items; the total length becomes -1.
    HRESULT ClearItems();
    // Null for an index outside the items.
    const DSLibDvdAudioItem* GetItem(LONG index) const;

    std::string destination;  // full path; set with DSLibAssignStringChecked
    GUID outputFormat;
    DSLibAudioCodecInfo codecInfo;  // carried
    LONG bitrate;                   // kbit/s
    LONG channels;
    LONG sampleRate;                       // Hz
    LONG vbr;                              // 1 for a variable bitrate
    LONG vbrQuality;                       // 100 to 1000, carried
    LONGLONG totalLength;                  // sum of the items' spans, -1 while none was added
    std::vector<DSLibDvdAudioItem> items;  // in conversion order
    CDSLibMediaComment tags;
    LONGLONG outputSize;  // what the writer last reported
};
