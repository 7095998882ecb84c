// What kind of source a path names, and the path that the kind's source
// filter loads. A kind is a GUID: the library's own five below, else the
// stream subtype that the system's file reader recognises, else GUID_NULL.
#pragma once

#include <dshow.h>

using DSLibSourceKind = GUID;

// {BD40C5F0-DD12-49E6-93B4-553F025E4AE1}: a folder with VIDEO_TS.IFO or VTS_nn_0.IFO, or such a file.
inline constexpr GUID DSLibSourceKindDvdVideo = {
    0xBD40C5F0, 0xDD12, 0x49E6, {0x93, 0xB4, 0x55, 0x3F, 0x02, 0x5E, 0x4A, 0xE1}};
// {A01568C0-0E4C-4859-AC97-A921239A9992}: a folder with VR_MANGR.IFO, or that file.
inline constexpr GUID DSLibSourceKindDvdVr = {
    0xA01568C0, 0x0E4C, 0x4859, {0xAC, 0x97, 0xA9, 0x21, 0x23, 0x9A, 0x99, 0x92}};
// {754DBBCE-B312-4E0D-9A78-372C9F6736A6}: a folder (drive) with Track01.cda, or a .cda file.
inline constexpr GUID DSLibSourceKindAudioCd = {
    0x754DBBCE, 0xB312, 0x4E0D, {0x9A, 0x78, 0x37, 0x2C, 0x9F, 0x67, 0x36, 0xA6}};
// {9EAB7322-8390-4626-9595-E5BC4CE30F26}: .MP4, .3GP, .3G2, .M4A files.
inline constexpr GUID DSLibSourceKindMp4 = {
    0x9EAB7322, 0x8390, 0x4626, {0x95, 0x95, 0xE5, 0xBC, 0x4C, 0xE3, 0x0F, 0x26}};
// {1E31FCB0-80E6-4850-9F51-785FCFC2CC0A}: .FLV files.
inline constexpr GUID DSLibSourceKindFlv = {
    0x1E31FCB0, 0x80E6, 0x4850, {0x9F, 0x51, 0x78, 0x5F, 0xCF, 0xC2, 0xCC, 0x0A}};

// The kind of a path: S_OK with the kind and, when a buffer of at least 2
// characters is given, the resolved path (a folder completed with the file
// found in it). E_POINTER for a null path or kind; E_FAIL for an empty path
// and for an IFO file without a DVD name; a failure of the file reader as it
// comes. For a folder in which nothing is found the kind keeps the caller's
// value and the resolved path names its VIDEO_TS subfolder.
HRESULT GetFileMediaType(LPCWSTR path, LPWSTR resolvedPath, DSLibSourceKind* kind, int resolvedCapacity);

// Loads a DVD-Video path into a DVD source filter: the path itself, else the
// files that a DVD folder holds, VIDEO_TS.IFO and then the first title set's
// VTS_01_0.IFO, in the folder the path names. The last load's result.
HRESULT DSLibLoadDvdVideo(IFileSourceFilter* source, LPCWSTR path);
