/*
 * Fills a scanned entry from a disc source in two passes: first each title's duration and
 * chapters, then each title's audio streams. CDDB data goes in along the way, as the entry's own
 * fields, the titles' text and the names of unnamed chapters. A failed call, except the one for a
 * chapter's text, ends the reading, so the entry may be left partly filled.
 */
#include "ExtractDiscTitles.h"

#include "ExtractStreamNames.h"

#include <KorTrace.h>

#include <algorithm>

namespace {

const char kSource[] = "ConvertInfoListOld";

// The most that a disc holds; larger counts from a source are not believed.
constexpr LONG kMaxTitles = 99;
constexpr LONG kMaxChapters = 999;
constexpr LONG kMaxAudioStreams = 8;
constexpr LONG kChapterTextBytes = 512;

// Clamped before the conversion, since a negative LONG would become a huge size_t: -1 gives 0, and
// 150 titles give 99.
size_t Bounded(LONG count, LONG most)
{
    return static_cast<size_t>(std::clamp<LONG>(count, 0, most));
}

// The chapter's name from the source: the second text when set, else the first.
CString SourceChapterName(IPlayerDVDInfo& disc, LONG title, LONG chapter)
{
    char first[kChapterTextBytes] = "";
    char second[kChapterTextBytes] = "";
    LONG firstSet = 0, secondSet = 0, preferSecond = 0;
    // A failed text call counts as no name, which leaves the chapter open to the CDDB title.
    if (FAILED(disc.GetChapterText(title, chapter, &firstSet, first, kChapterTextBytes, &secondSet, second,
                                   kChapterTextBytes, &preferSecond)))
        return CString();
    // Both buffers are closed by hand, so that a text filling its buffer to the last byte still
    // ends inside it.
    first[kChapterTextBytes - 1] = second[kChapterTextBytes - 1] = 0;
    if (secondSet)
        return second;
    if (firstSet)
        return first;
    return CString();
}

// Chapters pair with the record's track titles by position; an unnamed chapter past the end of
// that list keeps its empty name.
HRESULT ReadChapters(IPlayerDVDInfo& disc, LONG index, const CDDBDiscRecord* record, ConvertTitleInfo& title)
{
    LONG count = 0;
    HRESULT hr = disc.GetChapterCount(index, &count);
    if (FAILED(hr))
        return TraceHResult(kSource, __LINE__, hr);
    title.chapters.resize(Bounded(count, kMaxChapters));
    for (size_t c = 0; c < title.chapters.size(); ++c) {
        ConvertChapterInfo& chapter = title.chapters[c];
        const LONG number = static_cast<LONG>(c);
        // The duration is stored as the chapter's end; its start is not set here.
        hr = disc.GetChapterDuration(index, number, 0, &chapter.end);
        if (FAILED(hr))
            return TraceHResult(kSource, __LINE__, hr);
        chapter.name = SourceChapterName(disc, index, number);
        // A disc without CD-TEXT takes its track names from CDDB.
        if (record && chapter.name.IsEmpty() && c < record->trackTitles.size())
            chapter.name = record->trackTitles[c].c_str();
    }
    return S_OK;
}

HRESULT ReadAudioStreams(IPlayerDVDInfo& disc, LONG index, bool audioCd, ConvertTitleInfo& title)
{
    LONG count = 0;
    HRESULT hr = disc.GetTitleAudioCount(index, &count);
    if (FAILED(hr))
        return TraceHResult(kSource, __LINE__, hr);
    std::vector<DvdSourceAudioStreamInfo> streams(Bounded(count, kMaxAudioStreams));
    for (size_t s = 0; s < streams.size(); ++s) {
        streams[s] = {};
        // The size is set after the clearing, which would wipe it, and before the call, so that
        // the source can read it.
        streams[s].size = sizeof(streams[s]);
        hr = disc.GetTitleAudioInfo(index, static_cast<LONG>(s), &streams[s]);
        if (FAILED(hr))
            return TraceHResult(kSource, __LINE__, hr);
    }
    ExtractSetAudioStreams(title, streams, audioCd);
    return S_OK;
}

}  // namespace

HRESULT ExtractReadDiscTitles(IPlayerDVDInfo& disc, bool audioCd, const CDDBDiscRecord* record, CConvertInfoOld& entry)
{
    LONG count = 0;
    HRESULT hr = disc.GetTitleCount(&count);
    if (FAILED(hr))
        return TraceHResult(kSource, __LINE__, hr);
    if (record) {
        entry.m_bHasCddb = 1;
        entry.m_strArtist = record->artist.c_str();
        entry.m_strAlbum = record->title.c_str();
        entry.m_nYear = static_cast<int>(record->year);
        entry.m_strGenre = record->genre.c_str();
    }
    entry.m_titles.resize(Bounded(count, kMaxTitles));
    for (size_t t = 0; t < entry.m_titles.size(); ++t) {
        ConvertTitleInfo& title = entry.m_titles[t];
        if (record)
            title.text = record->artist.c_str();
        hr = disc.GetTitleDuration(static_cast<LONG>(t), 0, &title.duration, 0);
        if (FAILED(hr))
            return TraceHResult(kSource, __LINE__, hr);
        // A title spans its whole length at first, from 0 to its duration.
        title.start = 0;
        title.end = title.duration;
        hr = ReadChapters(disc, static_cast<LONG>(t), record, title);
        // ReadChapters has traced the failure already, so it is only passed on.
        if (FAILED(hr))
            return hr;
    }
    for (size_t t = 0; t < entry.m_titles.size(); ++t) {
        hr = ReadAudioStreams(disc, static_cast<LONG>(t), audioCd, entry.m_titles[t]);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}
