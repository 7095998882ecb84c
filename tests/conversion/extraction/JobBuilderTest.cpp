/*
 * Feeds hand-made grid titles to the job builder and checks the resulting audio jobs field by
 * field. MakeTitle and MakeChapter supply the input, Build in the fixture computes the format and
 * runs the builder, and the jobs then wait in a recording converter. They pile up there for the
 * length of a test, so tests that build more than once clear them first. Output folders are real
 * ones below a temporary folder.
 */
#include <gtest/gtest.h>

#include "support/TempFolder.h"

#include "ConvertDVD/DvdExtractionJobs.h"
#include "ExtractionFakes.h"

#include <cstring>
#include <string>

using testsupport::TempFolder;

namespace {

// Times count units of 100 nanoseconds, so the 15 second limit probed by the tests is 150000000.
constexpr LONGLONG kSecond = 10000000;
const char kPattern[] = "Artist\\Album\\No.-Title ";

// The title is checked and 60 seconds long, so it passes the builder's filters if its language
// holds a stream id. Tests then change single fields. With "By Chapter" the caller must add
// chapters, since the jobs come from those.
DvdGridTitle MakeTitle(LONG number, LPCSTR splitting, LPCSTR language)
{
    DvdGridTitle title;
    title.titleNumber = number;
    title.checked = true;
    title.start = 0;
    title.end = 60 * kSecond;
    title.naming = kPattern;
    title.splitting = splitting;
    title.language = language;
    title.title = "Disc";
    title.artist = "Band";
    title.album = "Live";
    title.year = "1999";
    title.comment = "Rock";
    return title;
}

DvdGridChapter MakeChapter(LPCSTR name, bool checked, LONGLONG start, LONGLONG end)
{
    DvdGridChapter chapter;
    chapter.name = name;
    chapter.checked = checked;
    chapter.start = start;
    chapter.end = end;
    return chapter;
}

// Returns the value of the first tag with this name. The marker text for a missing tag keeps it
// apart from a tag that is present but empty.
std::string Tag(DSLibDvdAudioJob& job, LPCSTR key)
{
    LONG count = 0;
    job.tags.GetCount(&count);
    for (LONG i = 0; i < count; ++i) {
        char name[CDSLibMediaComment::kKeyBufferSize] = {};
        char value[CDSLibMediaComment::kValueBufferSize] = {};
        job.tags.GetAt(name, i, value);
        if (std::string(name) == key)
            return value;
    }
    return "<none>";
}

class JobBuilder : public ::testing::Test
{
protected:
    // Builds the jobs of the titles into the destination folder.
    void Build(const std::vector<DvdGridTitle>& titles, REFGUID kind, LONG row = 2, int level = 2)
    {
        DvdAudioFormat format;
        // A failure here returns from Build alone and the calling test runs on, so tests must
        // check the number of jobs before they index them.
        ASSERT_TRUE(ComputeAudioFormat(row, level, format));
        CDvdJobBuilder builder(converter, format, destination, DvdJobSource{"D:\\VIDEO_TS", kind});
        builder.AddTitles(titles);
        refused = builder.Refused();
    }

    TempFolder folder;
    // Must stay below folder: members are initialised in the order of declaration, and this one is
    // made from it. The directory itself does not exist yet when a test begins.
    const CString destination = folder / "out";
    RecordingConverter converter;
    std::vector<CString> refused;
};

}  // namespace

TEST_F(JobBuilder, ATitleByProgramAndTheCheckedChaptersOfATitleByChapter)
{
    DvdGridTitle whole = MakeTitle(3, "By Program", "English (0x80)");
    whole.start = 5 * kSecond;
    whole.end = 65 * kSecond;
    DvdGridTitle split = MakeTitle(4, "By Chapter", "Deutsch (0x81)");
    // Two of the chapters survive. "Short" is one unit below 15 seconds and is dropped; "Exact"
    // runs from 1 s to 16 s, which is just enough.
    split.chapters = {MakeChapter("Intro", true, 0, 20 * kSecond), MakeChapter("Skipped", false, 0, 20 * kSecond),
                      MakeChapter("Short", true, 0, 149999999), MakeChapter("Exact", true, kSecond, 16 * kSecond)};
    Build({whole, split}, DSLIB_SOURCE_DVD_VIDEO);

    struct Expected
    {
        LPCSTR file;
        LONG title;
        std::vector<LONG> chapters;
        LONG streamId;
        LONGLONG begin, end;
        LPCSTR titleTag;
    };
    // A chapter's file number is its index plus one, with dropped chapters still counted: "Exact"
    // has index 3 and becomes 04, not 02. A whole title gets 01 whatever its title number, and its
    // job lists no chapters.
    const Expected expected[] = {
        {"Band\\Live\\01-Disc.mp3", 3, {}, 0x80, 5 * kSecond, 65 * kSecond, "Disc"},
        {"Band\\Live\\01-Intro.mp3", 4, {0}, 0x81, 0, 20 * kSecond, "Intro"},
        {"Band\\Live\\04-Exact.mp3", 4, {3}, 0x81, kSecond, 16 * kSecond, "Exact"},
    };
    ASSERT_EQ(std::size(expected), converter.jobs.size());
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].file);
        DSLibDvdAudioJob& job = converter.jobs[i];
        EXPECT_EQ(std::string(destination + "\\" + expected[i].file), job.destination);
        ASSERT_EQ(1u, job.items.size());
        const DSLibDvdAudioItem& item = job.items[0];
        EXPECT_EQ("D:\\VIDEO_TS", item.sourcePath);
        EXPECT_TRUE(IsEqualGUID(DSLIB_SOURCE_DVD_VIDEO, item.sourceKind));
        EXPECT_EQ(expected[i].title, item.title);
        EXPECT_EQ(expected[i].chapters, item.indexes);
        EXPECT_EQ(expected[i].streamId, item.streamId);
        EXPECT_EQ(expected[i].begin, item.begin);
        EXPECT_EQ(expected[i].end, item.end);
        EXPECT_EQ(expected[i].titleTag, Tag(job, "title"));
        EXPECT_EQ("Band", Tag(job, "artist"));
        EXPECT_EQ("Live", Tag(job, "album"));
        EXPECT_EQ("1999", Tag(job, "year"));
        EXPECT_EQ("Rock", Tag(job, "comment"));
        // The builder has to create these folders, as the fixture makes not even the destination.
        EXPECT_TRUE(testsupport::FolderExistsAt(destination + "\\Band\\Live"));
    }
    EXPECT_TRUE(refused.empty());
}

TEST_F(JobBuilder, EveryJobIsAnMp3FileWithTheRowsParameters)
{
    struct Case
    {
        LONG row;
        int level;
        LONG channels, sampleRate, bitrate, vbr, vbrQuality;
    };
    // Row and level together pick the numbers: row 1 is mono at 8000 Hz without VBR at level 0,
    // but stereo at 32000 Hz with VBR at level 1. A quality of 1000 does not mean that VBR is off,
    // as row 5 shows.
    const Case cases[] = {
        {2, 2, 2, 44100, 96, 0, 1000},  // OGG: no VBR; the quality keeps its reset value
        {1, 0, 1, 8000, 8, 0, 1000},    // MP3 (variable) at level 0: no VBR
        {1, 1, 2, 32000, 96, 1, 400},  {5, 4, 2, 48000, 192, 1, 1000}, {6, 1, 2, 48000, 0, 0, 1000},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "row " << test.row << " level " << test.level);
        converter.jobs.clear();
        Build({MakeTitle(0, "By Program", "English (0x80)")}, DSLIB_SOURCE_DVD_VIDEO, test.row, test.level);
        ASSERT_EQ(1u, converter.jobs.size());
        const DSLibDvdAudioJob& job = converter.jobs[0];
        EXPECT_TRUE(IsEqualGUID(DSLIB_DVD_AUDIO_MP3, job.outputFormat));
        EXPECT_EQ(".mp3", job.destination.substr(job.destination.size() - 4));
        EXPECT_EQ(test.channels, job.channels);
        EXPECT_EQ(test.sampleRate, job.sampleRate);
        EXPECT_EQ(test.bitrate, job.bitrate);
        EXPECT_EQ(test.vbr, job.vbr);
        EXPECT_EQ(test.vbrQuality, job.vbrQuality);
    }
}

TEST_F(JobBuilder, SkipsUncheckedShortAndStreamlessTitles)
{
    struct Case
    {
        LPCSTR name;
        bool checked;
        LONGLONG length;
        LPCSTR language;
        GUID kind;
        size_t jobs;
        LONG streamId;  // of the jobs made
    };
    // Stream id 0 rules out a DVD title but not one from an audio CD, whose job then carries 0.
    const Case cases[] = {
        {"unchecked", false, 60 * kSecond, "English (0x80)", DSLIB_SOURCE_DVD_VIDEO, 0, 0},
        {"14.9 s", true, 149000000, "English (0x80)", DSLIB_SOURCE_DVD_VIDEO, 0, 0},
        {"empty span", true, 0, "English (0x80)", DSLIB_SOURCE_DVD_VIDEO, 0, 0},
        {"15 s", true, 15 * kSecond, "English (0x80)", DSLIB_SOURCE_DVD_VIDEO, 1, 0x80},
        {"DVD without stream id", true, 60 * kSecond, "--- (0x0)", DSLIB_SOURCE_DVD_VIDEO, 0, 0},
        {"DVD without language", true, 60 * kSecond, "", DSLIB_SOURCE_DVD_VIDEO, 0, 0},
        {"CD without stream id", true, 60 * kSecond, "Audio (0x0)", DSLIB_SOURCE_AUDIO_CD, 1, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        converter.jobs.clear();
        DvdGridTitle title = MakeTitle(0, "By Program", test.language);
        title.checked = test.checked;
        title.end = test.length;
        // Each case also runs as a single chapter of the same length, hence twice the jobs below.
        DvdGridTitle chapters = MakeTitle(0, "By Chapter", test.language);
        chapters.title = "Other";
        // Starting at 1 s shows that the length is end minus start: in the 14.9 s case the chapter
        // ends at 159000000, past the 15 second mark, and is still dropped.
        chapters.chapters = {MakeChapter("One", test.checked, kSecond, kSecond + test.length)};
        Build({title, chapters}, test.kind);
        EXPECT_EQ(2 * test.jobs, converter.jobs.size());
        for (const DSLibDvdAudioJob& job : converter.jobs)
            EXPECT_EQ(test.streamId, job.items[0].streamId);
    }
}

TEST_F(JobBuilder, NamesAreUniqueInTheRunAndOnDisk)
{
    // Two titles by program both named by the disc; a file of the second
    // chapter's name is there already.
    ASSERT_TRUE(CreateDirectoryA(destination, nullptr));
    ASSERT_TRUE(CreateDirectoryA(destination + "\\Band", nullptr));
    ASSERT_TRUE(CreateDirectoryA(destination + "\\Band\\Live", nullptr));
    ASSERT_TRUE(testsupport::WriteFileBytes(destination + "\\Band\\Live\\02-Song.mp3", "mine"));
    DvdGridTitle split = MakeTitle(2, "By Chapter", "English (0x80)");
    split.chapters = {MakeChapter("Song", true, 0, 20 * kSecond), MakeChapter("Song", true, 0, 20 * kSecond)};
    Build({MakeTitle(0, "By Program", "English (0x80)"), MakeTitle(1, "By Program", "English (0x80)"), split},
          DSLIB_SOURCE_DVD_VIDEO);
    // Two counters are at work. A name already given out in this run gets (2) on its second use,
    // while a clash with a file on disk starts at (1). The two "Song" chapters do not clash with
    // each other, because their numbers differ.
    const LPCSTR expected[] = {"Band\\Live\\01-Disc.mp3", "Band\\Live\\01-Disc(2).mp3", "Band\\Live\\01-Song.mp3",
                               "Band\\Live\\02-Song(1).mp3"};
    ASSERT_EQ(std::size(expected), converter.jobs.size());
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(std::string(destination + "\\" + expected[i]), converter.jobs[i].destination);
    EXPECT_EQ("mine", testsupport::ReadFileBytes(destination + "\\Band\\Live\\02-Song.mp3"));
}

TEST_F(JobBuilder, HostileNamesStayInsideTheDestination)
{
    DvdGridTitle title = MakeTitle(0, "By Chapter", "English (0x80)");
    // Backslashes and colons inside a field turn into dashes, so each field stays a single folder
    // or file name.
    title.artist = "..\\..";
    title.album = "C:\\Windows";
    title.chapters = {MakeChapter("..\\..\\evil", true, 0, 20 * kSecond),
                      MakeChapter(std::string(300, 'x').c_str(), true, 0, 20 * kSecond),
                      MakeChapter("fine", true, 0, 20 * kSecond)};
    Build({title}, DSLIB_SOURCE_DVD_VIDEO);
    ASSERT_EQ(3u, converter.jobs.size());
    EXPECT_EQ(std::string(destination + "\\..-..\\C--Windows\\01-..-..-evil.mp3"), converter.jobs[0].destination);
    // Just the beginning is compared, because how many of the 300 letters are kept depends on the
    // length of the temporary path.
    EXPECT_EQ(0u, converter.jobs[1].destination.find(std::string(destination + "\\..-..\\C--Windows\\02-xxx")));
    EXPECT_EQ(std::string(destination + "\\..-..\\C--Windows\\03-fine.mp3"), converter.jobs[2].destination);
    EXPECT_TRUE(refused.empty());
}

TEST_F(JobBuilder, LongFieldsAreCutUntilThePathFits)
{
    DvdGridTitle title = MakeTitle(0, "By Chapter", "English (0x80)");
    // Uncut, the three fields alone come to 705 characters, while MAX_PATH is 260.
    title.artist = std::string(200, 'a').c_str();
    title.album = std::string(200, 'b').c_str();
    title.chapters = {MakeChapter(("Song " + std::string(300, 't')).c_str(), true, 0, 20 * kSecond)};
    Build({title}, DSLIB_SOURCE_DVD_VIDEO);
    EXPECT_TRUE(refused.empty());
    ASSERT_EQ(1u, converter.jobs.size());
    const std::string path = converter.jobs[0].destination;
    // Room is left for a counter that makes the name unique.
    EXPECT_LT(path.size() + std::strlen("(9999)"), static_cast<size_t>(MAX_PATH)) << path;
    // Each field must survive the cut in part, with the separators between them and the number
    // before the title intact.
    EXPECT_EQ(0u, path.find(std::string(destination + "\\aaa"))) << path;
    EXPECT_NE(std::string::npos, path.find("a\\bbb")) << path;
    EXPECT_NE(std::string::npos, path.find("b\\01-Song tt")) << path;
    EXPECT_EQ(path.size() - 4, path.rfind(".mp3")) << path;
}
