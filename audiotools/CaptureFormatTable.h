// The capture page's output formats (list row = index), its visualisation
// preset names and the extension rule of its output file name.
#pragma once

#include <afx.h>

#include <NctAudio.h>

struct CaptureFormat
{
    UINT nNameId;
    LPCSTR lpszExtension;
    FormatTypeConstants fileType;
};

enum CaptureFormatIndex { kCaptureWav = 0, kCaptureMp3 = 1, kCaptureOgg = 2, kCaptureWma = 3 };
constexpr int kCaptureFormatCount = 4;

// The format of an index; the MP3 row for an index outside 0-3.
const CaptureFormat& GetCaptureFormat(int nIndex);
// The path with its extension (after the last dot of its last element)
// replaced by the given one; appended when the name has none.
CString ReplaceCaptureExtension(const CString& path, LPCSTR lpszExtension);
// The string of a visualisation preset: "Visualization Off" for -1, 0 (no
// text) outside -1 to 19.
UINT GetCaptureVisualizationNameId(int nPreset);
