// Runs of the real DVD/CD audio converter on an audio-CD image into MP3
// files, driven as the page drives the run.
#include <gtest/gtest.h>

#include "support/DShowTestGraph.h"
#include "support/DiscImages.h"
#include "support/NativeTool.h"
#include "support/TempFolder.h"
#include "support/ThreadPump.h"

#include "ConvertDVD/ConvertInfoOld.h"
#include "ExtractionFakes.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

using testsupport::TempFolder;

namespace {

// Times are in units of 100 ns, so a track of 16 seconds ends at 160000000.
constexpr LONGLONG kSecond = 10000000;
// Audio CDs play 75 sectors a second, which makes 1200 sectors for a track of 16 seconds.
constexpr unsigned kSectorsPerSecond = 75;
// Just above the 15 seconds below which the run refuses to create a file.
constexpr unsigned kTrackSeconds = 16;

// Registered while the program's globals are built, so COM is ready before the first test.
// GoogleTest owns the object and deletes it.
testing::Environment* const g_comEnvironment = testing::AddGlobalTestEnvironment(new testsupport::ComEnvironment);

// ffprobe's duration and tags of a file ("duration", "tags.title" ...).
std::map<std::string, std::string> ProbeTags(LPCSTR path)
{
    std::string output;
    std::map<std::string, std::string> values;
    // A failing ffprobe gives an empty map, which the caller must check before it reads tags.
    if (testsupport::RunNativeTool("ffprobe -v error -show_entries format=duration:format_tags -of flat " +
                                       testsupport::NativePathArgument(path),
                                   output) != 0)
        return values;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // A line such as format.tags.title="One" has its equals sign at 17. The key is the 10
        // characters after "format.", here tags.title, and the value loses its quotes.
        const size_t equals = line.find('=');
        if (equals == std::string::npos || line.compare(0, 7, "format.") != 0)
            continue;
        std::string value = line.substr(equals + 1);
        if (value.size() >= 2 && value.front() == '"')
            value = value.substr(1, value.size() - 2);
        values[line.substr(7, equals - 7)] = value;
    }
    return values;
}

// Splits at the line feed only, so a line of a Windows text file keeps its carriage return. The
// last line feed adds no empty line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Builds an audio CD image of three tones in a temporary folder and runs the real converter on it.
// Only the page is a fake, so a test must deliver the posted codes itself for the run to move on.
class RealExtraction : public ::testing::Test
{
protected:
    RealExtraction()
    {
        CreateDirectoryA(disc, nullptr);
        std::vector<std::string> tracks;
        for (double frequency : {440.0, 660.0, 880.0})
            tracks.push_back(testsupport::CdSinePcm(kTrackSeconds * kSectorsPerSecond, frequency));
        testsupport::WriteCdImageFromPcm(disc, tracks);
        entry.m_strPath = disc;
        entry.m_sourceKind = DSLIB_SOURCE_AUDIO_CD;
    }

    // The disc's tracks as the chapters of one title, the named ones checked.
    DvdRunRequest MakeRequest(const std::vector<std::pair<LPCSTR, bool>>& chapters)
    {
        DvdRunRequest request;
        request.destination = destination;
        request.entry = &entry;
        request.readingPath = disc + "\\VIDEO_TS";  // as the page forms it for any source
        // Row 0 with level 2 is MP3 in stereo at 44100 Hz and 128 kbit/s.
        request.formatRow = 0;
        request.qualityLevel = 2;
        DvdGridTitle title;
        title.checked = true;
        title.end = 3 * kTrackSeconds * kSecond;
        // With the artist and album below, the first chapter becomes Band\Live\01-One.mp3. The
        // number is the chapter's place in the list, so an unchecked chapter still uses one up.
        title.naming = "Artist\\Album\\No.-Title ";
        title.splitting = "By Chapter";
        title.title = "disc";
        title.artist = "Band";
        title.album = "Live";
        title.year = "2001";
        title.comment = "Rock";
        for (const auto& [name, checked] : chapters) {
            DvdGridChapter chapter;
            chapter.name = name;
            chapter.checked = checked;
            chapter.end = kTrackSeconds * kSecond;
            title.chapters.push_back(chapter);
        }
        request.titles = {title};
        return request;
    }

    // Delivers the run's posts until it went from running back to idle.
    bool RunToIdle()
    {
        // The text is empty in a new view, so the check cannot hold before the run has set it.
        return view.DeliverUntil(
            run, [this] { return view.convertText == "&Convert"; }, 120000);
    }

    // The order of these members matters. Both paths are built from the folder, and the run refers
    // to the converter and the view, so it comes last and is destroyed first.
    TempFolder folder;
    const CString disc = folder / "disc";
    const CString destination = folder / "out";
    CConvertInfoOld entry;
    CDSLibDvdAudioEncoder converter;
    FakeExtractionView view;
    CDvdExtractionRun run{converter, view};
};

}  // namespace

TEST_F(RealExtraction, WritesTheCheckedTracksIntoTaggedMp3Files)
{
    run.Convert(MakeRequest({{"One", true}, {"Two", false}, {"Three", true}}));
    // Waits for any message, an error question included; the text below tells whether it is the
    // summary.
    ASSERT_TRUE(view.DeliverUntil(
        run, [this] { return !view.messages.empty(); }, 120000));
    ASSERT_EQ(1u, view.messages.size());
    EXPECT_STREQ("Conversion completed", view.messages[0].text);
    EXPECT_FALSE(run.IsRunning());
    EXPECT_STREQ("&Convert", view.convertText);

    const std::pair<LPCSTR, LPCSTR> files[] = {{"Band\\Live\\01-One.mp3", "One"},
                                               {"Band\\Live\\03-Three.mp3", "Three"}};
    for (const auto& [file, title] : files) {
        SCOPED_TRACE(file);
        std::map<std::string, std::string> tags = ProbeTags(destination + "\\" + file);
        ASSERT_FALSE(tags.empty());
        // MP3 stores whole frames, so the length only comes close to 16 seconds.
        EXPECT_NEAR(kTrackSeconds, std::atof(tags["duration"].c_str()), 0.2);
        EXPECT_EQ(title, tags["tags.title"]);
        EXPECT_EQ("Band", tags["tags.artist"]);
        EXPECT_EQ("Live", tags["tags.album"]);
        EXPECT_EQ("2001", tags["tags.date"]);
        EXPECT_EQ("Rock", tags["tags.comment"]);
    }
    EXPECT_FALSE(testsupport::FileExistsAt(destination + "\\Band\\Live\\02-Two.mp3"));
    // A run without errors still leaves a log, with nothing but its first line.
    EXPECT_EQ(std::string(CDvdExtractionLog::kFirstLine) + "\r\n",
              testsupport::ReadFileBytes(destination + "\\log.txt"));
}

TEST_F(RealExtraction, ErrorsWithoutMessagesAreLoggedOnceEachBesideTheUsersLog)
{
    ASSERT_TRUE(CreateDirectoryA(destination, nullptr));
    // A log without our first line belongs to the user, so the run must write to log(2).txt.
    ASSERT_TRUE(testsupport::WriteFileBytes(destination + "\\log.txt", "my own notes\r\n"));
    run.SetSkipErrorMessages(true);
    // Chapters 5 and 6 are not on the disc of three tracks.
    run.Convert(
        MakeRequest({{"One", true}, {"Two", false}, {"Three", false}, {"Four", false}, {"Five", true}, {"Six", true}}));
    ASSERT_TRUE(RunToIdle());
    // Hands over codes posted after the run went idle, so a late message would be caught.
    view.Deliver(run);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(view.openedLogs.empty());

    EXPECT_EQ("my own notes\r\n", testsupport::ReadFileBytes(destination + "\\log.txt"));
    const std::vector<std::string> lines = Lines(testsupport::ReadFileBytes(destination + "\\log(2).txt"));
    // The first line and one line for each of the two failed chapters.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(std::string(CDvdExtractionLog::kFirstLine) + "\r", lines[0]);
    const std::string prefix = "Error creating file " + std::string(destination) + "\\Band\\Live\\";
    // A find result of 0 means the line begins so. 0x80070057 is E_INVALIDARG; the system's text
    // after the bracket is not compared.
    EXPECT_EQ(0u, lines[1].find(prefix + "05-Five.mp3. Reason: 0x80070057 (")) << lines[1];
    EXPECT_EQ(0u, lines[2].find(prefix + "06-Six.mp3. Reason: 0x80070057 (")) << lines[2];
    EXPECT_TRUE(testsupport::FileExistsAt(destination + "\\Band\\Live\\01-One.mp3"));
    EXPECT_FALSE(testsupport::FileExistsAt(destination + "\\Band\\Live\\05-Five.mp3"));
}

TEST_F(RealExtraction, AStopInTheMiddleShowsNoSummary)
{
    converter.SetProgressPeriod(1);
    run.Convert(MakeRequest({{"One", true}, {"Two", true}, {"Three", true}}));
    // Progress above 0 shows that the worker is converting when the stop comes.
    ASSERT_TRUE(view.DeliverUntil(run, [this] { return view.progress > 0; }));
    ASSERT_TRUE(run.IsRunning());
    {
        testsupport::Watchdog watchdog("a stop in the middle", 30000);
        // Convert on a running run is a stop, so the empty request is not converted.
        run.Convert(MakeRequest({}));
    }
    EXPECT_FALSE(run.IsRunning());
    EXPECT_STREQ("&Convert", view.convertText);
    // Gives late posts time to arrive; delivered next, they must open no box.
    testsupport::PumpFor(300);
    view.Deliver(run);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_FALSE(testsupport::FileExistsAt(destination + "\\Band\\Live\\03-Three.mp3"));
}

TEST_F(RealExtraction, AStopWhileTheWorkerAsksEndsTheRun)
{
    // The first job fails and the worker asks; "&Stop" comes before the question is shown.
    run.Convert(MakeRequest({{"One", false}, {"Two", false}, {"Three", false}, {"Four", true}, {"Five", true}}));
    // Pumps messages but delivers no codes, so the question stays queued and the worker waits in
    // its error callback.
    ASSERT_TRUE(testsupport::PumpUntil([this] { return view.HasPosted(kDvdRunQuestion); }, 60000));
    // Hands over only the start, the first code posted. The run now counts as running while the
    // question is still waiting behind it.
    ASSERT_TRUE(view.DeliverOne(run));
    ASSERT_TRUE(run.IsRunning());
    {
        testsupport::Watchdog watchdog("a stop while the worker asks", 30000);
        // The stop has to answer the worker first. If it only waited for the worker to finish,
        // each would wait for the other until the watchdog struck.
        run.Convert(MakeRequest({}));
    }
    // The question's code is still queued here, and delivering it after the stop must show
    // nothing.
    view.Deliver(run);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_FALSE(run.IsRunning());
    EXPECT_STREQ("&Convert", view.convertText);
    EXPECT_FALSE(testsupport::FileExistsAt(destination + "\\Band\\Live\\05-Five.mp3"));
}
