/*
 * Loads a DVD into the list as a single entry with its titles, streams and chapters. The path is
 * analysed first, then the kind of source is checked, and only then is the disc interface asked
 * for titles. The entry is built privately and joins the list as the last step, so a failure on
 * the way leaves the list empty instead of half filled. Failures are traced with a number for the
 * place, and some also show a message.
 */
#include "ConvertInfo.h"

#include <afxwin.h>

#include "ConversionListResource.h"
#include "ConversionProfileKeys.h"
#include "ConvertDiscStreams.h"

#include <DSLibGraphHelpers.h>
#include <DSLibPlayerMediaDetector.h>
#include <DShowComPtr.h>
#include <KORLocaleTool.h>
#include <KorAppHelpers.h>
#include <KorDiscTitle.h>
#include <KorTrace.h>

#include <memory>
#include <vector>

namespace {

const char kSource[] = "ConvertInfoList";
// Titles shorter than this are marked short.
const LONGLONG kShortTitle = 30000000;

// Passes the traced result on, so that a caller can show, trace and return in one statement.
HRESULT ShowMessage(const CString& text, UINT icon, int line, HRESULT hr)
{
    AfxMessageBox(text, icon);
    return TraceHResult(kSource, line, hr);
}

// A disc without titles: the region message when the disc and the drive
// share no region, else "no disc".
HRESULT ReportNoTitles(IPlayerDVDInfo& disc)
{
    LONG discMask = 0;
    LONG driveRegion = 0;
    // Bit n - 1 of the mask stands for region n. With drive region 2 and mask 0x01, 1 << 1 is
    // 0x02, the AND gives 0, and the region message appears. The range test keeps the shift valid,
    // and an empty mask or a failed query falls through to the "no disc" message.
    if (SUCCEEDED(disc.GetRegions(&discMask, &driveRegion)) && discMask != 0 && driveRegion >= 1 && driveRegion <= 8 &&
        (discMask & (1L << (driveRegion - 1))) == 0)
        return ShowMessage(LoadModuleString(IDS_CONVERT_REGION_MISMATCH), MB_ICONERROR, 279, E_FAIL);
    return ShowMessage(LoadModuleString(IDS_CONVERT_NO_DISC), MB_ICONERROR, 282, E_FAIL);
}

// Calls read for each index and keeps the records that succeed. A failed one is skipped, so the
// result can be shorter than count and a position in it need not equal the index on the disc; use
// the record's streamId to identify a stream.
template <class Record, class Read>
std::vector<Record> ReadStreams(LONG count, Read read)
{
    std::vector<Record> streams;
    for (LONG i = 0; i < count; ++i) {
        Record record = {};
        // The structure's size is filled in before the call, as with the other sized structures
        // here.
        record.size = sizeof(record);
        if (SUCCEEDED(read(i, &record)))
            streams.push_back(record);
    }
    return streams;
}

void ReadStreamsOfTitle(IPlayerDVDInfo& disc, LONG index, ConvertTitle& title)
{
    DvdSourceTitleInfo info = {};
    info.size = sizeof(info);
    if (SUCCEEDED(disc.GetTitleInfo(index, &info))) {
        title.video.width = info.width;
        title.video.height = info.height;
        title.video.aspectX = static_cast<DWORD>(info.aspectX);
        title.video.aspectY = static_cast<DWORD>(info.aspectY);
        title.video.frameRate = info.frameRate;
    }
    LONG count = 0;
    // A failed count is treated as no streams, so the title still gets its "no audio" text.
    if (FAILED(disc.GetTitleAudioCount(index, &count)))
        count = 0;
    ConvertSetAudioChoices(title, ReadStreams<DvdSourceAudioStreamInfo>(count, [&](LONG i, auto* record) {
                               return disc.GetTitleAudioInfo(index, i, record);
                           }));
    // The variable still holds the audio count at this point, so a failure has to reset it.
    if (FAILED(disc.GetTitleSubpictureCount(index, &count)))
        count = 0;
    ConvertSetSubtitleChoices(
        title,
        ReadStreams<DvdSourceSubpictureInfo>(
            count, [&](LONG i, auto* record) { return disc.GetTitleSubpictureInfo(index, i, record); }),
        static_cast<LANGID>(CKORLocaleTool::GetUserUILanguage()));
}

void ReadChapters(IPlayerDVDInfo& disc, LONG index, ConvertTitle& title)
{
    LONG count = 0;
    // Without a count the title simply keeps no chapters; the load goes on.
    if (FAILED(disc.GetChapterCount(index, &count)))
        return;
    for (LONG i = 0; i < count; ++i) {
        ConvertChapter chapter;
        chapter.index = i;
        LONGLONG duration = 0;
        // The length serves as the end too, while start stays 0. On failure the chapter is still
        // added, with end 0 and ConvertUnknownDuration.
        if (SUCCEEDED(disc.GetChapterDuration(index, i, 0, &duration)))
            chapter.end = chapter.duration = duration;
        LONG firstSet = 0, secondSet = 0, preferSecond = 0;
        char first[512] = "";
        char second[512] = "";
        if (SUCCEEDED(disc.GetChapterText(index, i, &firstSet, first, sizeof(first), &secondSet, second, sizeof(second),
                                          &preferSecond))) {
            // Both buffers are terminated by force before one of them is read as a string.
            first[sizeof(first) - 1] = second[sizeof(second) - 1] = 0;
            chapter.name = preferSecond ? second : first;
        }
        title.chapters.push_back(chapter);
    }
}

}  // namespace

HRESULT CConvertInfoList::LoadDisc(LPCSTR path)
{
    // The old entries go before anything is tried, so they are lost even when the new disc cannot
    // be read.
    RemoveAll();
    HRESULT hr = S_OK;
    CDSLibPlayerMediaDetector detector(&hr);
    if (FAILED(hr))
        return TraceHResult(kSource, 169, hr);
    ComPtr<IPlayerMediaAnalyzer> analyzer;
    hr = detector.QueryInterface(IID_IPlayerMediaAnalyzer, analyzer.PutVoid());
    if (FAILED(hr))
        return TraceHResult(kSource, 172, hr);
    WCHAR widePath[MAX_PATH * 2] = {};
    hr = DSLibAnsiToWide(widePath, MAX_PATH * 2, path);
    if (SUCCEEDED(hr))
        hr = analyzer->Analyse(widePath, 0);
    // This result has its own message and must be tested before the general failure below, which
    // would catch it as well.
    if (hr == E_ACCESSDENIED)
        return ShowMessage(LoadModuleString(IDS_CONVERT_REGION_MISMATCH), MB_ICONERROR, 183, hr);
    if (FAILED(hr)) {
        CString text;
        text.Format(LoadModuleString(IDS_CONVERT_DISC_UNREADABLE), path);
        return ShowMessage(text, MB_ICONWARNING, 189, hr);
    }

    DSLibSourceKind kind = GUID_NULL;
    hr = analyzer->GetSourceKind(&kind);
    if (FAILED(hr))
        return TraceHResult(kSource, 195, hr);
    // An audio CD passes this test and is turned away by the next one, which traces the failure
    // but shows no message.
    if (kind != DSLibSourceKindDvdVideo && kind != DSLibSourceKindDvdVr && kind != DSLibSourceKindAudioCd)
        return ShowMessage(LoadModuleString(IDS_CONVERT_UNSUPPORTED_FORMAT), MB_ICONERROR, 204, E_FAIL);
    if (kind == DSLibSourceKindAudioCd)
        return TraceHResult(kSource, 220, E_FAIL);

    // The entry is owned here until the end, so each early return frees it along with the titles
    // read so far.
    auto entry = std::make_unique<CConvertInfo>(path, ConvertKindDvd);
    ComPtr<IPlayerDVDInfo> disc;
    hr = detector.QueryInterface(IID_IPlayerDVDInfo, disc.PutVoid());
    if (FAILED(hr))
        return TraceHResult(kSource, 238, hr);
    // The disc's information (its number of title sets) tells that the disc can be read.
    LONG titleSets = 0;
    hr = disc->GetDiscValue(&titleSets);
    if (FAILED(hr))
        return TraceHResult(kSource, 246, hr);
    entry->name = KorDiscTitleFromPath(path, nullptr);
    // The stored name is used for display, so an empty disc title is replaced by a standard text.
    if (entry->name.IsEmpty())
        entry->name = LoadModuleString(IDS_CONVERT_DEFAULT_DISC_NAME);
    LONG titleCount = 0;
    hr = disc->GetTitleCount(&titleCount);
    if (FAILED(hr))
        return TraceHResult(kSource, 269, hr);
    if (titleCount <= 0)
        return ReportNoTitles(*disc.Get());

    CWinApp* app = AfxGetApp();
    // Marking is on when the profile has no value or there is no application object; a stored
    // value other than 1 turns it off.
    const bool markShortTitles = (app ? app->GetProfileInt(kKorSettingsSection, kConvertDisableShortTitlesKey, 1)
                                      : 1) == 1;
    // Starting below zero lets a title of length 0 count as the longest. The strict comparison
    // keeps the first of equals: lengths 50, 70, 70 give index 1.
    LONGLONG longest = -1;
    for (LONG i = 0; i < titleCount; ++i) {
        ConvertTitle title;
        hr = disc->GetTitleDuration(i, 0, &title.duration, 0);
        // One unreadable duration gives up the whole disc, unlike missing stream or chapter
        // details, which are tolerated.
        if (FAILED(hr))
            return TraceHResult(kSource, 299, hr);
        title.isShort = markShortTitles && title.duration < kShortTitle;
        title.end = title.duration;
        if (title.duration > longest) {
            longest = title.duration;
            entry->longestTitle = i;
        }
        ReadStreamsOfTitle(*disc.Get(), i, title);
        ReadChapters(*disc.Get(), i, title);
        entry->titles.push_back(std::move(title));
    }
    // The longest title starts open, so the row builder lists its chapters at once.
    entry->titles[static_cast<size_t>(entry->longestTitle)].expanded = true;
    entry->sourceKind = kind;
    entries.AddTail(entry.release());
    return S_OK;
}
