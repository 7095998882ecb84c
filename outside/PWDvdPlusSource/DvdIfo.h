// The titles of a DVD-Video folder as its IFO files describe them: title
// sets, chapters with their durations, audio and sub-picture streams.
#pragma once

#include "ByteSource.h"
#include "IDvdSourceInfo.h"

#include <functional>
#include <string>
#include <vector>

// The sectors of one cell, counted from the start of the title set's VOB files.
struct DvdSectors
{
    DWORD first = 0;
    DWORD last = 0;  // included
};

struct DvdTitle
{
    int titleSet = 0;
    LONG width = 0;
    LONG height = 0;
    LONG aspectX = 4;
    LONG aspectY = 3;
    LONG videoCoding = 2;
    double frameRate = 25.0;
    LONG angles = 1;
    std::vector<LONGLONG> chapters;                     // durations, 100-ns units
    std::vector<std::vector<DvdSectors>> chapterCells;  // each chapter's cells, in playing order
    std::vector<DvdSourceAudioStreamInfo> audio;
    std::vector<DvdSourceSubpictureInfo> subpictures;

    LONGLONG Duration() const;
};

struct DvdDisc
{
    std::wstring folder;     // the VIDEO_TS folder, with a trailing backslash
    std::string volumeName;  // the name of the folder that holds VIDEO_TS
    LONG regionMask = 0xFF;  // the regions the disc plays in
    int titleSets = 0;
    std::vector<DvdTitle> titles;
};

// The byte ranges of a title's VOB files (VTS_nn_1.VOB on) that hold its
// cells from a chapter (from 0) to the title's end, each sector once even
// where cells repeat or overlap; empty when a file is missing.
std::vector<FileRange> TitleFileRanges(const DvdDisc& disc, const DvdTitle& title, size_t firstChapter);

// The bytes of an IFO file, at most the first 8 MB; none when it cannot be read.
std::vector<BYTE> ReadIfoFile(const std::wstring& path);
using IfoFileReader = std::function<std::vector<BYTE>(const std::wstring& path)>;

// Reads the disc that a path names: a folder holding VIDEO_TS (or VIDEO_TS
// itself), VIDEO_TS.IFO or a VTS_nn_0.IFO. At most 99 titles of at most 999
// chapters each; every IFO file is read once, through readFile. False when no
// title is found.
bool ReadDvdDisc(const std::wstring& path, DvdDisc& disc, const IfoFileReader& readFile = ReadIfoFile);
