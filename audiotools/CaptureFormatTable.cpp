/*
 * Holds the capture page's fixed tables, answers lookups by index with a fallback for an index out
 * of range, and swaps the extension of an output path.
 */
#include "CaptureFormatTable.h"

#include "CaptureFormResource.h"

#include <algorithm>

namespace {

// Rows are picked by position, so their order has to match CaptureFormatIndex.
const CaptureFormat kFormats[kCaptureFormatCount] = {
    {2365, ".wav", FORMAT_DEFAULT},
    {2366, ".mp3", FORMAT_MP3},
    {2368, ".ogg", FORMAT_OGG},
    {2367, ".wma", FORMAT_WMA},
};

const UINT kPresetNames[20] = {2369, 2370, 2364, 2363, 2371, 2372, 2373, 2374, 2375, 2376,
                               2377, 2378, 2379, 2380, 2381, 2382, 2383, 2384, 2385, 2386};

}  // namespace

const CaptureFormat& GetCaptureFormat(int nIndex)
{
    return kFormats[nIndex >= 0 && nIndex < kCaptureFormatCount ? nIndex : kCaptureMp3];
}

CString ReplaceCaptureExtension(const CString& path, LPCSTR lpszExtension)
{
    // A dot in a folder name must not count: in "C:\a.b\take" the dot at 4 lies before nameStart
    // 7, so the extension is appended.
    const int nameStart = std::max(path.ReverseFind('\\'), path.ReverseFind('/')) + 1;
    const int dot = path.ReverseFind('.');
    return (dot >= nameStart ? path.Left(dot) : path) + lpszExtension;
}

UINT GetCaptureVisualizationNameId(int nPreset)
{
    if (nPreset == -1)
        return IDS_CAPTURE_VISUALIZATION_OFF;
    return nPreset >= 0 && nPreset < 20 ? kPresetNames[nPreset] : 0;
}
