// The interfaces through which the media detector and the file sources tell
// what a path holds: the analyser, the stream information and the disc
// information that a disc source filter gives.
#pragma once

#include "DSLibSourceKind.h"
#include "DSLibStreamInfo.h"
#include "IDvdSourceInfo.h"

#include <objbase.h>

// {B673ADAF-7CB9-4513-8320-7C108D7937D5}
inline constexpr IID IID_IPlayerMediaAnalyzer = {
    0xB673ADAF, 0x7CB9, 0x4513, {0x83, 0x20, 0x7C, 0x10, 0x8D, 0x79, 0x37, 0xD5}};
// {78ED9D2E-AE1C-4A35-A55E-8E2641F63A54}
inline constexpr IID IID_IPlayerDVDInfo = {
    0x78ED9D2E, 0xAE1C, 0x4A35, {0xA5, 0x5E, 0x8E, 0x26, 0x41, 0xF6, 0x3A, 0x54}};
// {14A962E2-5DCB-463C-B12C-CFE3412A7A1F}
inline constexpr IID IID_IDSLibSourceMediaInfo = {
    0x14A962E2, 0x5DCB, 0x463C, {0xB1, 0x2C, 0xCF, 0xE3, 0x41, 0x2A, 0x7A, 0x1F}};

struct IPlayerMediaAnalyzer : public IUnknown
{
    // Finds the kind of the path and opens or analyses it; the flags are 0.
    virtual HRESULT STDMETHODCALLTYPE Analyse(LPCWSTR path, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Analyse(LPCSTR path, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSourceKind(DSLibSourceKind* kind) = 0;
    // With a buffer the name (insufficient-buffer failure when cut); the length always.
    virtual HRESULT STDMETHODCALLTYPE GetSourceName(char* buffer, LONG capacity, LONG* length) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsDvd() = 0;
    virtual HRESULT STDMETHODCALLTYPE IsMvr() = 0;
    virtual HRESULT STDMETHODCALLTYPE IsAudioCd() = 0;
    // S_OK when the path is none of the three disc kinds.
    virtual HRESULT STDMETHODCALLTYPE IsMediaFile() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetReservedValue(LONG* value) = 0;
    // The filter that reads or parses the analysed media file.
    virtual HRESULT STDMETHODCALLTYPE GetSourceClsid(CLSID* clsid) = 0;
};

struct IDSLibSourceMediaInfo : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetSummary(DSLibMediaSummary* summary) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAudioStreamCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVideoStreamCount(LONG* count) = 0;
    // E_INVALIDARG for an index outside the streams.
    virtual HRESULT STDMETHODCALLTYPE GetAudioStreamInfo(LONG index, DSLibAudioStreamInfo* info) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVideoStreamInfo(LONG index, DSLibVideoStreamInfo* info) = 0;
    // The same with the description text.
    virtual HRESULT STDMETHODCALLTYPE GetAudioStreamDetails(LONG index, DSLibAudioStreamInfo* info) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVideoStreamDetails(LONG index, DSLibVideoStreamInfo* info) = 0;
};

// Forwarded unchanged to the disc source filter's IDvdSourceInfo.
struct IPlayerDVDInfo : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetVolumeName(char* buffer, LONG capacity, LONG* length) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDiscSerial(LONG* high, LONG* low, LONG reserved) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRegions(LONG* discMask, LONG* driveRegion) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDiscValue(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTitleCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTitleDuration(LONG title, LONG reserved1, LONGLONG* duration,
                                                       LONG reserved2) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTitleInfo(LONG title, DvdSourceTitleInfo* info) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTitleAudioCount(LONG title, LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTitleAudioInfo(LONG title, LONG stream, DvdSourceAudioStreamInfo* info) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTitleSubpictureCount(LONG title, LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTitleSubpictureInfo(LONG title, LONG stream,
                                                             DvdSourceSubpictureInfo* info) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChapterCount(LONG title, LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChapterDuration(LONG title, LONG chapter, LONG reserved,
                                                         LONGLONG* duration) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChapterText(LONG title, LONG chapter, LONG* firstSet, char* first,
                                                     LONG firstCapacity, LONG* secondSet, char* second,
                                                     LONG secondCapacity, LONG* preferSecond) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTitleAngleCount(LONG title, LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentTitle(LONG* title) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChapterStart(LONG title, LONG chapter, LONG reserved, LONGLONG* start) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTitleText(LONG title, LONG* set, char* buffer, LONG capacity, LONG* length,
                                                   LONG reserved) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAudioText(LONG title, LONG stream, char* buffer, LONG capacity, LONG* length,
                                                   LONG reserved) = 0;
};
