// The disc scan: a DVD-Video's or an audio CD's titles, chapters and audio
// streams through the media detector, and an audio CD's names from CDDB.
#include "ConvertInfoOld.h"

#include <afxwin.h>

#include "../ConversionResource.h"
#include "DiscTableOfContents.h"
#include "ExtractCddbSite.h"
#include "ExtractScanResource.h"
#include "ExtractStreamNames.h"

#include <DSLibGraphHelpers.h>
#include <DSLibPlayerMediaDetector.h>
#include <DShowComPtr.h>
#include <KorTrace.h>

#include <algorithm>
#include <memory>

namespace {

const char kSource[] = "ConvertInfoListOld";

// The most that a disc holds; larger counts from a source are not believed.
constexpr LONG kMaxTitles = 99;
constexpr LONG kMaxChapters = 999;
constexpr LONG kMaxAudioStreams = 8;
constexpr LONG kChapterTextBytes = 512;

LONG Bounded(LONG count, LONG most)
{
    return std::clamp<LONG>(count, 0, most);
}

// Winsock for the CDDB exchange, started for one scan.
class SocketLayer
{
public:
    SocketLayer() : m_started(WSAStartup(MAKEWORD(2, 2), &m_data) == 0) {}
    ~SocketLayer()
    {
        if (m_started)
            WSACleanup();
    }
    SocketLayer(const SocketLayer&) = delete;
    SocketLayer& operator=(const SocketLayer&) = delete;
    bool Started() const { return m_started; }

private:
    WSADATA m_data{};
    bool m_started;
};

// The disc's CDDB record, when the lookup found one.
struct CddbLookup
{
    bool found = false;
    CDDBDiscRecord record;
};

CddbLookup LookUpCddb(LPCSTR path)
{
    CddbLookup lookup;
    const CString text(path);
    if (text.GetLength() < 2 || text[1] != ':')
        return lookup;
    const CString drive = text.Left(2);
    CDiscTableOfContents toc;
    CCDDB cddb(&toc);
    DWORD discId = 0;
    std::vector<CCDDBTrackPosition> positions;
    std::vector<CCDDBQueryResult> matches;
    const CDDBSite site = ExtractCddbSite();
    if (!cddb.GetDriveDiscId(drive, discId) || !cddb.ReadToc(drive, positions) ||
        !cddb.Query(site, discId, positions, matches) || matches.empty())
        return lookup;
    lookup.found = cddb.Read(site, matches[0].discId, matches[0].category, lookup.record);
    return lookup;
}

// The chapter's name from the source: the second text when set, else the first.
CString SourceChapterName(IPlayerDVDInfo& disc, LONG title, LONG chapter, bool& answered)
{
    char first[kChapterTextBytes] = "";
    char second[kChapterTextBytes] = "";
    LONG firstSet = 0, secondSet = 0, preferSecond = 0;
    answered = SUCCEEDED(disc.GetChapterText(title, chapter, &firstSet, first, kChapterTextBytes, &secondSet,
                                             second, kChapterTextBytes, &preferSecond));
    if (!answered)
        return CString();
    first[kChapterTextBytes - 1] = second[kChapterTextBytes - 1] = 0;
    if (secondSet)
        return second;
    if (firstSet)
        return first;
    return CString();
}

HRESULT ReadChapters(IPlayerDVDInfo& disc, LONG index, ConvertTitleInfo& title, const CddbLookup& lookup)
{
    LONG count = 0;
    HRESULT hr = disc.GetChapterCount(index, &count);
    if (FAILED(hr))
        return TraceHResult(kSource, __LINE__, hr);
    title.chapters.resize(static_cast<size_t>(Bounded(count, kMaxChapters)));
    for (LONG c = 0; c < static_cast<LONG>(title.chapters.size()); ++c) {
        ConvertChapterInfo& chapter = title.chapters[static_cast<size_t>(c)];
        hr = disc.GetChapterDuration(index, c, 0, &chapter.end);
        if (FAILED(hr))
            return TraceHResult(kSource, __LINE__, hr);
        bool answered = false;
        chapter.name = SourceChapterName(disc, index, c, answered);
        // A disc without CD-TEXT takes its track names from CDDB.
        const std::vector<std::string>& names = lookup.record.trackTitles;
        if (lookup.found && chapter.name.IsEmpty() && static_cast<size_t>(c) < names.size())
            chapter.name = names[static_cast<size_t>(c)].c_str();
    }
    return S_OK;
}

HRESULT ReadAudioStreams(IPlayerDVDInfo& disc, LONG index, ConvertTitleInfo& title, bool audioCd)
{
    LONG count = 0;
    HRESULT hr = disc.GetTitleAudioCount(index, &count);
    if (FAILED(hr))
        return TraceHResult(kSource, __LINE__, hr);
    std::vector<DvdSourceAudioStreamInfo> streams(static_cast<size_t>(Bounded(count, kMaxAudioStreams)));
    for (LONG s = 0; s < static_cast<LONG>(streams.size()); ++s) {
        DvdSourceAudioStreamInfo& stream = streams[static_cast<size_t>(s)];
        stream = {};
        stream.size = sizeof(stream);
        hr = disc.GetTitleAudioInfo(index, s, &stream);
        if (FAILED(hr))
            return TraceHResult(kSource, __LINE__, hr);
    }
    ExtractSetAudioStreams(title, streams, audioCd);
    return S_OK;
}

// The titles of the disc into the entry; for an audio CD with the names of
// its CDDB record.
HRESULT ReadTitles(IPlayerDVDInfo& disc, bool audioCd, const CddbLookup& lookup, CConvertInfoOld& entry)
{
    LONG count = 0;
    HRESULT hr = disc.GetTitleCount(&count);
    if (FAILED(hr))
        return TraceHResult(kSource, __LINE__, hr);
    if (lookup.found) {
        entry.m_bHasCddb = 1;
        entry.m_strArtist = lookup.record.artist.c_str();
        entry.m_strAlbum = lookup.record.title.c_str();
        entry.m_nYear = static_cast<int>(lookup.record.year);
        entry.m_strGenre = lookup.record.genre.c_str();
    }
    entry.m_titles.resize(static_cast<size_t>(Bounded(count, kMaxTitles)));
    for (LONG t = 0; t < static_cast<LONG>(entry.m_titles.size()); ++t) {
        ConvertTitleInfo& title = entry.m_titles[static_cast<size_t>(t)];
        if (lookup.found)
            title.text = lookup.record.artist.c_str();
        hr = disc.GetTitleDuration(t, 0, &title.duration, 0);
        if (FAILED(hr))
            return TraceHResult(kSource, __LINE__, hr);
        title.start = 0;
        title.end = title.duration;
        hr = ReadChapters(disc, t, title, lookup);
        if (FAILED(hr))
            return hr;
    }
    for (LONG t = 0; t < static_cast<LONG>(entry.m_titles.size()); ++t) {
        hr = ReadAudioStreams(disc, t, entry.m_titles[static_cast<size_t>(t)], audioCd);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

}  // namespace

HRESULT CConvertInfoListOld::ScanDisc(LPCSTR path)
{
    RemoveAll();
    HRESULT hr = S_OK;
    CDSLibPlayerMediaDetector detector(&hr);
    if (FAILED(hr))
        return TraceHResult(kSource, __LINE__, hr);
    ComPtr<IPlayerMediaAnalyzer> analyzer;
    hr = detector.QueryInterface(IID_IPlayerMediaAnalyzer, analyzer.PutVoid());
    if (FAILED(hr))
        return TraceHResult(kSource, __LINE__, hr);

    if (m_protection.isProtected(path) == 1 && !m_protection.titleReaderPresent()) {
        AfxMessageBox(IDS_CONVERT_DVD_PROTECTED);
        return S_OK;
    }

    WCHAR widePath[MAX_PATH * 2] = {};
    hr = DSLibAnsiToWide(widePath, MAX_PATH * 2, path);
    if (SUCCEEDED(hr))
        hr = analyzer->Analyse(widePath, 0);
    if (FAILED(hr)) {
        TraceHResult(kSource, __LINE__, hr);
        AfxMessageBox(IDS_EXTRACT_CANNOT_LOAD_DISC, MB_ICONERROR);
        return S_OK;
    }

    DSLibSourceKind kind = GUID_NULL;
    hr = analyzer->GetSourceKind(&kind);
    if (FAILED(hr))
        return TraceHResult(kSource, __LINE__, hr);
    const bool audioCd = kind == DSLibSourceKindAudioCd;
    if (kind != DSLibSourceKindDvdVideo && !audioCd) {
        AfxMessageBox(IDS_EXTRACT_CANNOT_LOAD_DISC, MB_ICONERROR);
        return TraceHResult(kSource, __LINE__, E_FAIL);
    }

    auto entry = std::make_unique<CConvertInfoOld>(path, 1);
    CddbLookup lookup;
    std::unique_ptr<SocketLayer> sockets;
    if (audioCd) {
        sockets = std::make_unique<SocketLayer>();
        if (!sockets->Started())
            return S_OK;
        lookup = LookUpCddb(path);
    }
    ComPtr<IPlayerDVDInfo> disc;
    hr = detector.QueryInterface(IID_IPlayerDVDInfo, disc.PutVoid());
    if (FAILED(hr))
        return TraceHResult(kSource, __LINE__, hr);
    hr = ReadTitles(*disc.Get(), audioCd, lookup, *entry);
    if (FAILED(hr))
        return hr;
    entry->m_sourceKind = kind;
    m_entries.AddTail(entry.release());
    return S_OK;
}
