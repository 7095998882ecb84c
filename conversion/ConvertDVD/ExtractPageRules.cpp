/*
 * Decides without a window what the extraction page shows and accepts: paths and names, format
 * rows, quality levels and texts, a row width and the longest title. The functions keep no state
 * between calls. Questions about drives go through ExtractDriveFacts, which ExtractSystemDrives
 * answers from Windows.
 */
#include "ExtractPageRules.h"

#include "ConvertInfoOld.h"
#include "ExtractPageResource.h"

#include <KorAppHelpers.h>

#include <algorithm>

namespace {

CString DriveRoot(char letter)
{
    CString root;
    root.Format("%c:\\", letter);
    return root;
}

CString WithoutTrailingBackslashes(CString path)
{
    path.TrimRight('\\');
    return path;
}

bool EndsWithNoCase(const CString& text, LPCSTR tail)
{
    const int length = static_cast<int>(strlen(tail));
    return text.GetLength() >= length && text.Right(length).CompareNoCase(tail) == 0;
}

}  // namespace

bool ExtractSystemDrives::IsCdRomDrive(char letter) const
{
    return GetDriveTypeA(DriveRoot(letter)) == DRIVE_CDROM;
}

CString ExtractSystemDrives::VolumeLabel(char letter) const
{
    char label[MAX_PATH + 1] = {};
    if (!GetVolumeInformationA(DriveRoot(letter), label, sizeof(label), nullptr, nullptr, nullptr, nullptr, 0))
        return CString();
    return label;
}

CString ExtractReadingPath(const CString& sourcePath)
{
    const CString trimmed = WithoutTrailingBackslashes(sourcePath);
    if (EndsWithNoCase(trimmed, "VIDEO_TS"))
        return sourcePath;
    // "D:\" has lost its backslash by now and gives "D:\VIDEO_TS", without a doubled separator.
    return trimmed + "\\VIDEO_TS";
}

CString ExtractDiscName(const CString& readingPath, const ExtractDriveFacts& drives)
{
    if (readingPath.IsEmpty())
        return CString();
    if (drives.IsCdRomDrive(readingPath[0])) {
        CString label = drives.VolumeLabel(readingPath[0]);
        label.MakeLower();
        return label;
    }
    // "C:\Films\Trip\VIDEO_TS" becomes "c:\films\trip" and gives "trip"; "C:\VIDEO_TS" shrinks to
    // "c:", which has no backslash, and gives an empty name.
    CString path = WithoutTrailingBackslashes(readingPath);
    path.MakeLower();
    for (LPCSTR name : {"video_ts", "audio_ts"}) {
        if (EndsWithNoCase(path, name)) {
            path = WithoutTrailingBackslashes(path.Left(path.GetLength() - static_cast<int>(strlen(name))));
            break;
        }
    }
    const int slash = path.ReverseFind('\\');
    return slash < 0 ? CString() : path.Mid(slash + 1);
}

bool ExtractIsWritableDestination(const CString& path, const ExtractDriveFacts& drives)
{
    // The empty test comes first because path[0] needs a character; only the drive's type is
    // asked, not the access rights.
    return !path.IsEmpty() && !drives.IsCdRomDrive(path[0]);
}

std::vector<ExtractFormatRow> ExtractFormatRows(bool acmMp3, bool lame)
{
    std::vector<ExtractFormatRow> rows;
    if (acmMp3 || lame)
        rows.push_back({IDS_EXTRACT_MP3, EXTRACT_MP3});
    if (lame)
        rows.push_back({IDS_EXTRACT_MP3_VBR, EXTRACT_MP3_VBR});
    // Row and data differ when MP3 rows are left out: without encoders OGG is row 0, yet its data
    // stays 2.
    rows.insert(rows.end(), {{IDS_EXTRACT_OGG, EXTRACT_OGG},
                             {IDS_EXTRACT_OGG_VBR, EXTRACT_OGG_VBR},
                             {IDS_EXTRACT_WMA, EXTRACT_WMA},
                             {IDS_EXTRACT_WMA_VBR, EXTRACT_WMA_VBR},
                             {IDS_EXTRACT_WAV, EXTRACT_WAV}});
    return rows;
}

int ExtractSelectedRow(int stored, int rowCount)
{
    // The row count depends on the encoders: a stored row 6 of seven falls back to 0 when only
    // five rows remain.
    return stored >= 0 && stored < rowCount ? stored : 0;
}

ExtractQualityRange ExtractQualityRangeFor(int formatData)
{
    switch (formatData) {
    case EXTRACT_WAV:
        return {0, 1};
    case EXTRACT_WMA_VBR:
        return {1, 4};
    default:
        return {0, 4};
    }
}

int ExtractClampQuality(int level, ExtractQualityRange range)
{
    // Level 4 becomes 1 for WAV, and level 0 becomes 1 for variable WMA.
    return std::clamp(level, range.low, range.high);
}

CString ExtractQualityText(int formatData, int level, int sampleRate, int bitrate, bool vbr)
{
    CString text;
    if (formatData == EXTRACT_WAV) {
        text.Format(LoadModuleString(level == 0 ? IDS_EXTRACT_WAV_CD_QUALITY : IDS_EXTRACT_WAV_ARCHIVE_QUALITY),
                    sampleRate / 1000);
        return text;
    }
    static const UINT texts[] = {IDS_EXTRACT_PHONE_QUALITY, IDS_EXTRACT_RADIO_QUALITY, IDS_EXTRACT_CD_QUALITY,
                                 IDS_EXTRACT_HIGH_QUALITY, IDS_EXTRACT_ARCHIVE_QUALITY};
    // Keeps the index within the five texts; other levels give an empty text.
    if (level < 0 || level > 4)
        return text;
    const CString average = vbr ? LoadModuleString(IDS_EXTRACT_AVERAGE) : CString();
    // Each text must take a string, the bit rate and the kHz in this order; 44100 Hz shows as 44.
    text.Format(LoadModuleString(texts[level]), static_cast<LPCSTR>(average), bitrate, sampleRate / 1000);
    return text;
}

int ExtractFormatRowWidth(int measuredWidth, int mainWindowWidth, bool previewHidden, int previewLabelWidth)
{
    // A window 1024 wide adds 224; with 300 measured and a label of 60 the result is 614 with the
    // preview hidden, 544 with it shown. Below 800 nothing is taken off.
    const int extra = std::max(0, mainWindowWidth - 800);
    return measuredWidth + extra + (previewHidden ? previewLabelWidth + 30 : 20);
}

int ExtractLongestTitle(const std::vector<ConvertTitleInfo>& titles)
{
    int longest = -1;
    LONGLONG longestSpan = 0;
    for (size_t i = 0; i < titles.size(); ++i) {
        const LONGLONG span = titles[i].end - titles[i].start;
        // The first title is taken whatever its span, so an index comes back even when all spans
        // are 0.
        if (longest < 0 || span > longestSpan) {
            longest = static_cast<int>(i);
            longestSpan = span;
        }
    }
    return longest;
}
