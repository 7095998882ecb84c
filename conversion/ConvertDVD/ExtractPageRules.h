// The extraction page's own rules, without its window: the path the disc is
// read from, the disc's name, whether a destination can be written, the rows
// of the format list, the quality slider's range and the quality texts.
#pragma once

#include <afx.h>

#include <vector>

// What the rules ask of the drives; the page answers from the system, tests by hand.
class ExtractDriveFacts
{
public:
    virtual bool IsCdRomDrive(char letter) const = 0;
    virtual CString VolumeLabel(char letter) const = 0;

protected:
    ~ExtractDriveFacts() = default;
};

// GetDriveType and GetVolumeInformation of the drive's root.
class ExtractSystemDrives : public ExtractDriveFacts
{
public:
    bool IsCdRomDrive(char letter) const override;
    CString VolumeLabel(char letter) const override;
};

// The source path with "\VIDEO_TS" appended unless it already ends with it.
CString ExtractReadingPath(const CString& sourcePath);
// A CD-ROM drive's volume label, else the last folder name without
// "video_ts"/"audio_ts"; lower case; empty for a drive root.
CString ExtractDiscName(const CString& readingPath, const ExtractDriveFacts& drives);
// Not empty and not on a CD-ROM drive.
bool ExtractIsWritableDestination(const CString& path, const ExtractDriveFacts& drives);

// Item data of the format list's rows.
enum ExtractFormatKind : int {
    EXTRACT_MP3 = 0,
    EXTRACT_MP3_VBR = 1,
    EXTRACT_OGG = 2,
    EXTRACT_OGG_VBR = 3,
    EXTRACT_WMA = 4,
    EXTRACT_WMA_VBR = 5,
    EXTRACT_WAV = 6,
};

struct ExtractFormatRow
{
    UINT textId;
    int data;
};

// MP3 rows only with an MP3 encoder ("MP3 (variable)" only through LAME).
std::vector<ExtractFormatRow> ExtractFormatRows(bool acmMp3, bool lame);
// The stored row, or 0 when it is not below the row count.
int ExtractSelectedRow(int stored, int rowCount);

struct ExtractQualityRange
{
    int low;
    int high;
};
ExtractQualityRange ExtractQualityRangeFor(int formatData);
int ExtractClampQuality(int level, ExtractQualityRange range);

// The text under the slider for a format row at a level, given the computed
// sample rate (Hz), bit rate (kbit/s) and variable-rate flag.
CString ExtractQualityText(int formatData, int level, int sampleRate, int bitrate, bool vbr);

// The hidden format row's controls: the width measured at initial update,
// widened by the main window's width above 800 pixels and a margin that is
// larger when the preview is hidden.
int ExtractFormatRowWidth(int measuredWidth, int mainWindowWidth, bool previewHidden, int previewLabelWidth);

struct ConvertTitleInfo;
// The index of the title with the longest span (the first of equals), -1 without titles.
int ExtractLongestTitle(const std::vector<ConvertTitleInfo>& titles);
