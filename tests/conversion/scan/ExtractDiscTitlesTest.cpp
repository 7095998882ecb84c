/*
 * Tests how ExtractReadDiscTitles fills a convert entry from a disc source and an optional CDDB
 * record. FakeDisc plays the source: a test sets its counts, texts and results, runs the
 * extraction, then reads the entry's titles, chapters and audio names. The fake also keeps the
 * highest title, chapter and stream index it was asked for, which shows where the reading stopped
 * and not just what was kept. These marks are never reset, so every case needs a FakeDisc of its
 * own.
 */
#include "ConvertDVD/ExtractDiscTitles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// A disc source whose answers the test sets; every title has the same
// chapters and streams.
class FakeDisc : public IPlayerDVDInfo
{
public:
    LONG titles = 1;
    LONG chapters = 1;
    LONG streams = 1;
    // The length of one chapter; a title's duration is this times the chapter count, so the two
    // answers agree.
    LONGLONG chapterDuration = 10000000;
    // Chapter texts: the flags and the bytes put into the buffers.
    LONG firstSet = 0, secondSet = 0;
    std::string first, second;
    HRESULT chapterText = S_OK;
    HRESULT chapterDurationResult = S_OK;
    // Indexes count from 0, and -1 means that nothing was asked. That equals "kept count - 1" for
    // a count of 0, so the tests need no special case for it.
    LONG maxTitleAsked = -1, maxChapterAsked = -1, maxStreamAsked = -1;

    // The fake lives on the test's stack, so the reference count is a constant and Release never
    // deletes.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetVolumeName(char*, LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDiscSerial(LONG*, LONG*, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRegions(LONG*, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDiscValue(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTitleCount(LONG* count) override
    {
        *count = titles;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTitleDuration(LONG title, LONG, LONGLONG* duration, LONG) override
    {
        maxTitleAsked = std::max(maxTitleAsked, title);
        *duration = chapterDuration * chapters;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTitleInfo(LONG, DvdSourceTitleInfo*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTitleAudioCount(LONG, LONG* count) override
    {
        *count = streams;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTitleAudioInfo(LONG, LONG stream, DvdSourceAudioStreamInfo* info) override
    {
        // The language, coding and six channels are the same for each stream; only the id differs.
        // Eight streams get 0x80 to 0x87, which stays below the hidden ids from 0x89 on, so none
        // of them is dropped.
        maxStreamAsked = std::max(maxStreamAsked, stream);
        std::strcpy(info->language, "English");
        info->coding = DVD_AUDIO_AC3;
        info->channels = 6;
        info->streamId = 0x80 + stream;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTitleSubpictureCount(LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTitleSubpictureInfo(LONG, LONG, DvdSourceSubpictureInfo*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetChapterCount(LONG, LONG* count) override
    {
        *count = chapters;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetChapterDuration(LONG, LONG chapter, LONG, LONGLONG* duration) override
    {
        // Noted before the result is returned, so a chapter whose read fails counts as asked.
        maxChapterAsked = std::max(maxChapterAsked, chapter);
        *duration = chapterDuration;
        return chapterDurationResult;
    }
    HRESULT STDMETHODCALLTYPE GetChapterText(LONG, LONG, LONG* firstFlag, char* firstText, LONG firstCapacity,
                                             LONG* secondFlag, char* secondText, LONG secondCapacity,
                                             LONG* preferSecond) override
    {
        // Copies the bytes without a terminating null, and never more than the buffer holds. A
        // text as long as the buffer therefore arrives unterminated, and after a shorter one the
        // caller's own bytes remain. Texts and flags are written even when chapterText is a
        // failure, so the caller has to look at the result before using them.
        std::memcpy(firstText, first.data(), std::min<size_t>(first.size(), firstCapacity));
        std::memcpy(secondText, second.data(), std::min<size_t>(second.size(), secondCapacity));
        *firstFlag = firstSet;
        *secondFlag = secondSet;
        *preferSecond = secondSet;
        return chapterText;
    }
    HRESULT STDMETHODCALLTYPE GetTitleAngleCount(LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCurrentTitle(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetChapterStart(LONG, LONG, LONG, LONGLONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTitleText(LONG, LONG*, char*, LONG, LONG*, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAudioText(LONG, LONG, char*, LONG, LONG*, LONG) override { return E_NOTIMPL; }
};

// An empty list gives a record that names the disc but none of its tracks.
CDDBDiscRecord Record(std::initializer_list<const char*> titles)
{
    CDDBDiscRecord record;
    record.artist = "Some Artist";
    record.title = "Some Title";
    record.year = 1999;
    record.genre = "Rock";
    for (const char* title : titles)
        record.trackTitles.emplace_back(title);
    return record;
}

}  // namespace

// Negative counts are taken as 0, and larger ones are cut to 99 titles, 999 chapters and 8
// streams. A title without streams still has one audio name, the placeholder, which is why -2
// streams keep one name.
TEST(ExtractDiscTitles, CountsBeyondADiscAreCut)
{
    const struct
    {
        const char* what;
        LONG titles, chapters, streams;
        size_t keptTitles, keptChapters, keptNames;
    } cases[] = {
        {"negative counts", -1, -1, -1, 0, 0, 0},
        {"negative chapters and streams", 1, -5, -2, 1, 0, 1},
        {"a disc's most", 99, 999, 8, 99, 999, 8},
        {"more than a disc holds", 0x7FFFFFFF, 100000, 1000, 99, 999, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDisc disc;
        disc.titles = c.titles;
        disc.chapters = c.chapters;
        disc.streams = c.streams;
        CConvertInfoOld entry("D:\\", 1);
        ASSERT_EQ(S_OK, ExtractReadDiscTitles(disc, false, nullptr, entry));
        ASSERT_EQ(c.keptTitles, entry.m_titles.size());
        // Shows that the count is cut before the loop: 0x7FFFFFFF titles must end with index 98 as
        // the last one asked. The cast comes before the subtraction because 0 - 1 in size_t would
        // wrap.
        EXPECT_EQ(static_cast<LONG>(c.keptTitles) - 1, disc.maxTitleAsked);
        // Without titles there is no back() to look at.
        if (c.keptTitles == 0)
            continue;
        EXPECT_EQ(c.keptChapters, entry.m_titles.back().chapters.size());
        EXPECT_EQ(static_cast<LONG>(c.keptChapters) - 1, disc.maxChapterAsked);
        EXPECT_EQ(c.keptNames, entry.m_titles.back().audioNames.size()) << "\"---\" when none is read";
    }
}

// The source's text wins when its flag is set, the second text before the first. Otherwise the
// CDDB track titles are used by chapter index, and a chapter beyond them keeps an empty name: with
// three chapters and the titles A and B the third is "". The last case sets flags and texts but
// returns a failure, so they must not be used.
TEST(ExtractDiscTitles, ChapterNamesFromTheSourceElseFromCddb)
{
    // The expected name has 511 characters, so the last of the 512 is given up for the terminator.
    const std::string full(512, 'x');
    const struct
    {
        const char* what;
        LONG firstSet, secondSet;
        std::string first, second;
        HRESULT text;
        bool cddb;
        std::vector<std::string> names;
    } cases[] = {
        {"the second text when set", 1, 1, "one", "two", S_OK, false, {"two", "two", "two"}},
        {"the first text alone", 1, 0, "one", "two", S_OK, false, {"one", "one", "one"}},
        {"texts without flags", 0, 0, "one", "two", S_OK, false, {"", "", ""}},
        {"a text that fills its buffer",
         1,
         0,
         full,
         "",
         S_OK,
         false,
         {full.substr(0, 511), full.substr(0, 511), full.substr(0, 511)}},
        {"the source's text before CDDB's", 1, 0, "one", "", S_OK, true, {"one", "one", "one"}},
        {"CDDB's titles without texts", 0, 0, "", "", S_OK, true, {"A", "B", ""}},
        {"CDDB's titles when the texts fail", 1, 1, "one", "two", E_NOTIMPL, true, {"A", "B", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDisc disc;
        disc.chapters = 3;
        disc.firstSet = c.firstSet;
        disc.secondSet = c.secondSet;
        disc.first = c.first;
        disc.second = c.second;
        disc.chapterText = c.text;
        const CDDBDiscRecord record = Record({"A", "B"});
        CConvertInfoOld entry("D:\\", 1);
        ASSERT_EQ(S_OK, ExtractReadDiscTitles(disc, true, c.cddb ? &record : nullptr, entry));
        ASSERT_EQ(1u, entry.m_titles.size());
        std::vector<std::string> names;
        for (const ConvertChapterInfo& chapter : entry.m_titles[0].chapters)
            names.emplace_back(chapter.name);
        EXPECT_EQ(c.names, names);
    }
}

// The text of each title is the artist, not the album. The record has no track titles, which must
// not keep the disc's own fields from being filled. The fake reports six channels, but the name
// says 2 because the second argument marks the disc as an audio CD.
TEST(ExtractDiscTitles, ACddbRecordNamesTheDiscAndItsTitles)
{
    FakeDisc disc;
    disc.titles = 2;
    const CDDBDiscRecord record = Record({});
    CConvertInfoOld entry("D:\\", 1);
    ASSERT_EQ(S_OK, ExtractReadDiscTitles(disc, true, &record, entry));
    EXPECT_EQ(1, entry.m_bHasCddb);
    EXPECT_EQ(CString("Some Artist"), entry.m_strArtist);
    EXPECT_EQ(CString("Some Title"), entry.m_strAlbum);
    EXPECT_EQ(CString("Rock"), entry.m_strGenre);
    EXPECT_EQ(1999, entry.m_nYear);
    ASSERT_EQ(2u, entry.m_titles.size());
    for (const ConvertTitleInfo& title : entry.m_titles) {
        EXPECT_EQ(CString("Some Artist"), title.text);
        EXPECT_EQ(std::vector<CString>{"English (ac3 2)"}, title.audioNames) << "a CD's stream has two channels";
    }
}

// The first of two chapters fails. A highest index of 0 shows that it was asked for and that the
// second was not, and the caller gets the source's own error code.
TEST(ExtractDiscTitles, ASourceFailureIsHandedBack)
{
    FakeDisc disc;
    disc.chapters = 2;
    disc.chapterDurationResult = E_ACCESSDENIED;
    CConvertInfoOld entry("D:\\", 1);
    EXPECT_EQ(E_ACCESSDENIED, ExtractReadDiscTitles(disc, false, nullptr, entry));
    EXPECT_EQ(0, disc.maxChapterAsked) << "nothing more is read";
}
