// The conversion page's list entries: one per media file, or one for a whole
// DVD with its titles, chapters, audio and sub-picture streams; the list that
// owns them and its two loaders; and their archive forms.
#pragma once

#include <KorArrays.h>
#include <DSLibAvEncConfig.h>
#include <DSLibStreamInfo.h>
#include <IDvdSourceInfo.h>

#include <afx.h>
#include <afxcoll.h>
#include <afxtempl.h>

// The DirectShow headers bring windowsx.h, whose macros would hide members of
// the window and region classes.
#undef SubclassWindow
#undef CopyRgn

#include <cstdint>
#include <vector>

// Positions and lengths are in 100-ns units.
inline constexpr LONGLONG ConvertUnknownDuration = 0x7FFFFFFFFFFFFFFFLL;

struct ConvertChapter
{
    bool enabled = false;
    long index = 0;
    LONGLONG start = 0;
    LONGLONG end = 0;
    LONGLONG duration = ConvertUnknownDuration;
    CString name;
    CString thumbnail;
    CString artist;
    CString title;
    CString comment;
};

struct ConvertTitle
{
    LONGLONG start = 0;
    LONGLONG end = 0;
    LONGLONG duration = ConvertUnknownDuration;
    std::vector<DvdSourceAudioStreamInfo> audioDescriptions;
    std::vector<DvdSourceSubpictureInfo> subpictureDescriptions;
    // Audio choices: ids and display names, index-aligned.
    std::vector<long> audioIds;
    CStringArrayEx audioNames;
    CDWordArrayEx audioNameIds;
    // Subtitle choices: subtitleIds[0] is -1 for "no subtitle".
    std::vector<long> subtitleIds;
    CStringArrayEx subtitleNames;
    CDWordArrayEx subtitleNameIds;
    std::vector<ConvertChapter> chapters;
    long audioIndex = -1;
    long subtitleIndex = -1;
    bool checked = false;
    bool expanded = false;
    bool isShort = false;  // shorter than 3 s: the row is disabled
    DSLibVideoStreamInfo video = {};
    CString thumbnail;
    CString artist;
    CString title;
    CString comment;
};

// A 64-byte mark of a DVD-VR playlist or program; its first byte: checked.
struct ConvertMark
{
    BYTE bytes[64] = {};
};

// Entry kinds.
enum ConvertKind : long {
    ConvertKindFile = 0,
    ConvertKindPrograms = 1,  // DVD-VR programs and playlists
    ConvertKindDvd = 2,
};

class CConvertInfo : public CObject
{
    DECLARE_SERIAL(CConvertInfo)
public:
    explicit CConvertInfo(LPCSTR path = "", long kind = ConvertKindFile);
    ~CConvertInfo() override = default;

    // A load that fails throws an archive exception and leaves the entry as it was.
    void Serialize(CArchive& ar) override;

    CString name;       // display name of a DVD entry; empty for files
    CString path;       // the file, or the DVD folder or drive
    CString thumbnail;  // preview picture of a file entry
    long kind;
    bool recordAfterConverting = false;
    bool enabled = true;
    std::vector<ConvertMark> playlists;
    std::vector<ConvertMark> programs;
    std::vector<ConvertTitle> titles;
    long longestTitle = -1;
    GUID sourceKind = GUID_NULL;
};

class CConvertInfoList : public CObject
{
    DECLARE_SERIAL(CConvertInfoList)
public:
    CConvertInfoList() = default;
    ~CConvertInfoList() override;
    CConvertInfoList(const CConvertInfoList&) = delete;
    CConvertInfoList& operator=(const CConvertInfoList&) = delete;

    // Loading appends the stored entries only when all of them load.
    void Serialize(CArchive& ar) override;

    // Analyses the files into file entries (with the analysing dialog); the
    // files that cannot be analysed are listed in that dialog.
    void AddFiles(const CStringArray& paths);
    // Empties the list and loads the DVD at the path as one entry; messages
    // tell the user why a disc cannot be read.
    HRESULT LoadDisc(LPCSTR path);
    // Deletes every entry.
    void RemoveAll();

    CTypedPtrList<CObList, CConvertInfo*> entries;
};

// The run's encoder configurations as the archive keeps them.
class CAvEncConfList : public CObject
{
    DECLARE_SERIAL(CAvEncConfList)
public:
    CAvEncConfList() = default;
    ~CAvEncConfList() override;
    CAvEncConfList(const CAvEncConfList&) = delete;
    CAvEncConfList& operator=(const CAvEncConfList&) = delete;

    // Loading replaces the records; a record that cannot be right fails the
    // load with an archive exception and leaves the list empty.
    void Serialize(CArchive& ar) override;
    void RemoveAll();

    std::vector<DSLibAvEncConfig> records;
};

// KorFormatDuration into a string.
CString FormatReferenceTime(LONGLONG time, DWORD flags);
