// The radio source filter "Http Radio" against a loopback station.
#include "support/DShowTestGraph.h"
#include "support/IcyStreamServer.h"
#include "support/RadioTestStream.h"
#include "support/TempFolder.h"
#include "support/WaveFile.h"

#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"

#include <mmreg.h>

#include <algorithm>
#include <map>

using testsupport::IcyStreamPlan;
using testsupport::RadioEvent;

namespace {

// Bounds a single wait; an event that comes sooner ends the wait sooner.
const DWORD kWaitMs = 10000;

// The filter's events of one case; when the case ends they go to the test's
// log again, so that no later event reaches a log that is gone.
class CaseEvents : public testsupport::RadioEventLog
{
public:
    CaseEvents(IHttpRadioSourceControl* control, testsupport::RadioEventLog& next) : m_control(control), m_next(next)
    {
        m_control->SetCallback(0, 0, &Callback, this);
    }
    // This body runs before the base class's log is destroyed, so the filter is given the other
    // log while this one can still take events.
    ~CaseEvents() { m_control->SetCallback(0, 0, &Callback, &m_next); }

private:
    IHttpRadioSourceControl* m_control;
    testsupport::RadioEventLog& m_next;
};

// Gives each test its own loopback server, empty save folder, event log and graph holding the
// radio filter. A test hands the server its plans, starts the stream, waits for events rather than
// for fixed times where it can, and then compares the log, the status and the stored files.
class HttpRadioSource : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, graph.AddFilterByClsid(CLSID_HttpRadioSource, filter.Put(), L"Http Radio"));
        ASSERT_EQ(S_OK, filter.As(IID_IHttpRadioSourceControl, control));
        ASSERT_EQ(S_OK, control->SetCallback(0, 0, &testsupport::RadioEventLog::Callback, &events));
        // The filter signals this event once it is connected; StartAndWaitConnected waits for it.
        ASSERT_EQ(S_OK, control->SetEvents(ready, nullptr));
        ASSERT_EQ(S_OK, control->SetTimeouts(3000, 3000));
        ASSERT_EQ(S_OK, control->SetClientName("Bravik Test"));
        ASSERT_EQ(S_OK, control->SetUrl(server.Url("/stream")));
        ASSERT_EQ(S_OK, control->SetPathForSaving(folder.Path(), "%1 - %2"));
        ASSERT_EQ(S_OK, control->SetDefFileName("Loopback"));
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp failed early, and then there may be no control yet. The
        // stream is stopped before the event handle that the filter was given is closed.
        if (control)
            control->StopStream();
        CloseHandle(ready);
    }

    // A station whose titles change every 1.5 s of audio, sent four times as fast.
    IcyStreamPlan TitledStream(std::vector<std::string> titles)
    {
        return testsupport::TitledRadioStream(std::move(titles));
    }

    void StartAndWaitConnected()
    {
        ASSERT_EQ(S_OK, control->StartStream());
        // The event resets itself when a wait succeeds, so a later start in the same test needs a
        // new signal and can't pass on the old one.
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready, kWaitMs));
    }

    // Takes a new snapshot at each call, so two calls in a row may see different states while the
    // stream runs.
    DSLibHttpRadioStatus Status()
    {
        DSLibHttpRadioStatus status = {};
        EXPECT_EQ(S_OK, control->GetStatus(&status));
        return status;
    }

    // Every file below the folder, by its path relative to the folder.
    std::map<std::string, std::string> StoredFiles()
    {
        std::map<std::string, std::string> files;
        Collect(std::string(folder.Path()), "", files);
        return files;
    }

    // Goes down the tree by recursion. relative is empty or ends in a backslash, so a file x.mp3
    // in the subfolder Saved gets the key "Saved\x.mp3".
    static void Collect(const std::string& root, const std::string& relative, std::map<std::string, std::string>& files)
    {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((root + "\\" + relative + "*").c_str(), &data);
        // A folder that is missing adds nothing, and the caller sees an empty map.
        if (find == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::string name = data.cFileName;
            // Following these two entries would lead back to the same folder or its parent, and
            // the recursion would not end.
            if (name == "." || name == "..")
                continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                Collect(root, relative + name + "\\", files);
            else
                files[relative + name] = testsupport::ReadFileBytes((root + "\\" + relative + name).c_str());
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }

    // "Name (2).mp3" and "Name.mp3" both hold "Name".
    static std::string TitleOfFile(const std::string& name)
    {
        // "Name (2).mp3" becomes "Name (2)" here; it ends in a bracket, so everything from the
        // last " (" goes and "Name" is left. "Name.mp3" has no bracket and only loses its
        // extension.
        std::string title = name.substr(0, name.rfind('.'));
        if (!title.empty() && title.back() == ')')
            title.erase(title.rfind(" ("));
        return title;
    }

    // Waits until the file of that name below the folder was stored.
    bool WaitForStoredFile(const char* name)
    {
        const std::string path(folder / name);
        // Round n waits until n files were stored and looks at the nth, so files stored before the
        // call count too. Each round has the full time limit, and the search gives up when no
        // further file comes within it.
        for (size_t stored = 1; events.WaitFor(RADIO_EVENT_TITLE_STORED, kWaitMs, stored); ++stored)
            if (EventsOf(RADIO_EVENT_TITLE_STORED).at(stored - 1).file == path)
                return true;
        return false;
    }

    // Returns copies in the order in which the events came, so the result stays valid while the
    // filter goes on logging.
    std::vector<RadioEvent> EventsOf(DWORD code)
    {
        std::vector<RadioEvent> found;
        for (const RadioEvent& event : events.Events())
            if (event.code == code)
                found.push_back(event);
        return found;
    }

    std::string frames = testsupport::RadioStreamFrames();
    testsupport::IcyStreamServer server;
    testsupport::TempFolder folder;
    // Declared ahead of the graph, filter and control: members are destroyed in reverse order, so
    // the log that the filter calls back into outlives them.
    testsupport::RadioEventLog events;
    // Resets itself after a successful wait and starts unsignaled.
    HANDLE ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    CDSLibGraph graph;
    ComPtr<IBaseFilter> filter;
    ComPtr<IHttpRadioSourceControl> control;
};

}  // namespace

TEST_F(HttpRadioSource, ConnectsAndReportsTheStationAndItsTitlesInOrder)
{
    server.SetPlans({TitledStream({"Artist A - Song 1", "Artist B - Song 2"})});
    StartAndWaitConnected();
    // The first title arrives as meta information; this event needs the second title, so once it
    // came the first four events are in the log.
    ASSERT_TRUE(events.WaitFor(RADIO_EVENT_TITLE_CHANGED, kWaitMs));
    EXPECT_EQ(1, Status().Started);
    EXPECT_EQ(1, Status().Connected);
    ASSERT_EQ(S_OK, control->StopStream());

    const std::vector<DWORD> codes = events.Codes();
    ASSERT_GE(codes.size(), 5u);
    EXPECT_EQ(RADIO_EVENT_INITIALIZING, codes[0]);
    EXPECT_EQ(RADIO_EVENT_CONNECTED, codes[1]);
    EXPECT_EQ(RADIO_EVENT_META_INFO, codes[2]);
    EXPECT_EQ(RADIO_EVENT_TITLE_CHANGED, codes[3]);
    // The stream runs on between the wait and the stop, so more title changes may lie between the
    // fourth event and this last one.
    EXPECT_EQ(RADIO_EVENT_STOPPED, codes.back());

    const RadioEvent connected = events.Events()[1];
    EXPECT_EQ("Loopback FM", connected.stationName);
    EXPECT_EQ("Test", connected.genre);
    EXPECT_EQ("audio/mpeg", connected.contentType);
    EXPECT_EQ("128", connected.bitrateText);
    EXPECT_EQ(128, connected.bitrate);
    EXPECT_EQ(2, connected.channels);
    EXPECT_EQ(44100, connected.sampleRate);

    // The text "Artist A - Song 1" is split at the dash into the first two track fields, and the
    // third stays empty.
    const RadioEvent first = events.Events()[2];
    EXPECT_EQ("Artist A", first.track[0]);
    EXPECT_EQ("Song 1", first.track[1]);
    EXPECT_EQ("", first.track[2]);
    EXPECT_EQ(1, first.titleInfo);
    EXPECT_NE(std::string::npos, first.meta.find("StreamTitle='Artist A - Song 1';"));
    EXPECT_EQ("Artist B", events.Events()[3].track[0]);

    const std::string request = server.Requests().at(0);
    // Position 0 makes this the request line. The line break in front of the two headers below
    // makes sure that they begin a line and aren't part of another header.
    EXPECT_EQ(0u, request.find("GET /stream HTTP/1.0\r\n"));
    EXPECT_NE(std::string::npos, request.find("\r\nIcy-MetaData: 1\r\n"));
    EXPECT_NE(std::string::npos, request.find("\r\nUser-Agent: Bravik Test\r\n"));
    EXPECT_EQ(0, Status().Started);
    EXPECT_EQ(0, Status().Connected);
}

TEST_F(HttpRadioSource, RecordsAFilePerTitleWithTheSecondsAroundEachChange)
{
    server.SetPlans(
        {TitledStream({"Artist A - Song 1", "Artist B - Song 2", "Artist C - Song 3", "Artist D - Song 4"})});
    ASSERT_EQ(S_OK, control->SetPreceedingSucceedingTime(1, 1));
    StartAndWaitConnected();
    ASSERT_EQ(S_OK, control->SwitchRecording(1, 0));
    // The files of the third and fourth titles are checked below; waiting for the fourth leaves
    // both complete before the stop.
    ASSERT_TRUE(WaitForStoredFile("Artist D - Song 4.mp3"));
    EXPECT_EQ(1, Status().Recording);
    ASSERT_EQ(S_OK, control->StopStream());

    // The titles that began while recording are whole: one second before the
    // change that starts them to one second after the change that ends them.
    // (The first half second of the stream comes at once, so the recording
    // may start in the second title.)
    const std::map<std::string, std::string> files = StoredFiles();
    for (const char* name : {"Artist C - Song 3.mp3", "Artist D - Song 4.mp3"}) {
        ASSERT_EQ(1u, files.count(name)) << name;
        const int count = testsupport::CountWholeRadioFrames(files.at(name));
        // 1 s before, 1.5 s of the title and 1 s after make 3.5 s. A frame lasts 1152 / 44100 s,
        // about 0.026 s, so the tolerance allows for two frames.
        EXPECT_NEAR(3.5, count * testsupport::kRadioFrameSeconds, 0.06) << name;
    }
    // The first and last files may be cut short by the start and the stop, so they only have to
    // hold some audio.
    for (const auto& file : files)
        EXPECT_GT(testsupport::CountWholeRadioFrames(file.second), 0) << file.first;

    // Every file opened is reported, and stored once when it is complete.
    std::vector<std::string> opened, stored;
    for (const RadioEvent& event : EventsOf(RADIO_EVENT_STORING_FILE)) {
        EXPECT_EQ(1, event.storingFile);
        opened.push_back(event.file);
    }
    for (const RadioEvent& event : EventsOf(RADIO_EVENT_TITLE_STORED))
        stored.push_back(event.file);
    // Files overlap: one still takes its second after the change when the next is already open.
    // Sorting compares which files were reported without regard to the order.
    std::sort(opened.begin(), opened.end());
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(opened, stored);
    EXPECT_EQ(files.size(), stored.size());
    EXPECT_EQ(1, std::count(stored.begin(), stored.end(), std::string(folder / "Artist C - Song 3.mp3")));

    // Stopping ends the recording before the stream's last event.
    const std::vector<DWORD> codes = events.Codes();
    ASSERT_GE(codes.size(), 2u);
    // The last event is the stop of the stream, so the end of the recording is the one before it.
    EXPECT_EQ(RADIO_EVENT_RECORDING_STOPPED, codes[codes.size() - 2]);
    EXPECT_EQ(0, Status().Recording);
}

TEST_F(HttpRadioSource, SplitsRecordingsBySecondsOrByKilobytes)
{
    // The setting under test and the range, in seconds of audio, that a complete file must fall
    // into.
    struct Case
    {
        LONG mode, value;
        double minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {HTTPRADIO_SPLIT_BY_SECONDS, 1, 1.0, 1.0 + testsupport::kRadioFrameSeconds},
        // 20 KB of 16,000 bytes a second.
        {HTTPRADIO_SPLIT_BY_KB, 20, 1.28, 1.28 + testsupport::kRadioFrameSeconds},
    };
    server.SetPlans({TitledStream({"Artist A - Song 1", "Artist B - Song 2"})});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Both cases save to the same folder; files left by the first would be measured against
        // the limits of the second.
        testsupport::RemoveTree(folder.Path());
        CreateDirectoryA(folder.Path(), nullptr);
        ASSERT_EQ(S_OK, control->SetTrackSplitting(c.mode, c.value));
        StartAndWaitConnected();
        ASSERT_EQ(S_OK, control->SwitchRecording(1, 0));
        // The log also spans both cases, so the wait is for three files more than it holds now.
        ASSERT_TRUE(events.WaitFor(RADIO_EVENT_TITLE_STORED, kWaitMs, events.Count(RADIO_EVENT_TITLE_STORED) + 3));
        ASSERT_EQ(S_OK, control->StopStream());

        // Whole files go on across title changes; the last one is cut short by the stop.
        std::vector<double> seconds;
        for (const auto& file : StoredFiles()) {
            const int count = testsupport::CountWholeRadioFrames(file.second);
            ASSERT_GT(count, 0) << file.first;
            seconds.push_back(count * testsupport::kRadioFrameSeconds);
        }
        // With one file set aside as the cut one, at least two complete files are left to measure.
        ASSERT_GE(seconds.size(), 3u);
        // Sorting by length brings the file that the stop cut short to the front, and the loop
        // leaves out index 0.
        std::sort(seconds.begin(), seconds.end());
        for (size_t i = 1; i < seconds.size(); ++i) {
            EXPECT_GE(seconds[i], c.minSeconds);
            EXPECT_LE(seconds[i], c.maxSeconds);
        }
    }
}

TEST_F(HttpRadioSource, SkipsTitlesOfTheIgnoreListAndOutsideTheTitleFilter)
{
    server.SetPlans({TitledStream(
        {"Artist A - Song 1", "Station - Jingle", "Artist B - Song 2", "Artist A - Song 3", "Artist A - Remix"})});
    // This entry and the rules below are written in another case than the titles they match:
    // "jingle" has to catch "Jingle", and "REMIX" has to catch "Remix".
    ASSERT_EQ(S_OK, control->AddIgnoreListEntry("jingle|advert", -1));
    ASSERT_EQ(S_OK, control->SetStreamFilterRule(0, "", 1));
    // With 0 as the last argument a title must contain the text, with 1 it must not. "Artist A -
    // Song 3" passes both rules, "Artist B - Song 2" fails the first and "Artist A - Remix" the
    // second.
    ASSERT_EQ(S_OK, control->SetStreamFilterRule('1', "artist a", 0));
    ASSERT_EQ(S_OK, control->SetStreamFilterRule('2', "REMIX", 1));
    // Refused calls must leave the settings above as they are; the files and skipped titles
    // checked below would show a change.
    EXPECT_EQ(E_INVALIDARG, control->AddIgnoreListEntry("x", 0));
    EXPECT_EQ(E_INVALIDARG, control->SetStreamFilterRule('3', "x", 0));
    StartAndWaitConnected();
    ASSERT_EQ(S_OK, control->SwitchRecording(1, 0));
    // Two rounds of the five titles while recording, and one change more:
    // recording may begin only after the next change on a loaded machine.
    ASSERT_TRUE(events.WaitFor(RADIO_EVENT_TITLE_CHANGED, kWaitMs, events.Count(RADIO_EVENT_TITLE_CHANGED) + 11));
    ASSERT_EQ(S_OK, control->StopStream());

    // Every file holds a title that passed; both passed twice.
    std::map<std::string, int> titles;
    // A title that comes round again gets a file of its own with a number in its name; without the
    // number both count for the same title.
    for (const auto& file : StoredFiles())
        ++titles[TitleOfFile(file.first)];
    ASSERT_EQ(2u, titles.size());
    EXPECT_GE(titles["Artist A - Song 1"], 2);
    EXPECT_GE(titles["Artist A - Song 3"], 2);

    // The titles that fell out were reported with their texts (an empty
    // title, before the first one came, fails the "contains" rule too).
    std::vector<std::string> skipped;
    for (const RadioEvent& event : EventsOf(RADIO_EVENT_TITLE_SKIPPED))
        if (!event.track[1].empty())
            skipped.push_back(event.track[0] + " - " + event.track[1]);
    ASSERT_GE(skipped.size(), 3u);
    // In stream order: the ignore list drops the jingle, the "contains" rule drops Artist B and
    // the "contains not" rule drops the remix.
    EXPECT_EQ("Station - Jingle", skipped[0]);
    EXPECT_EQ("Artist B - Song 2", skipped[1]);
    EXPECT_EQ("Artist A - Remix", skipped[2]);
}

TEST_F(HttpRadioSource, RecordsTheTitleThatPlaysFromItsStartWithTheTemporaryCopy)
{
    IcyStreamPlan plan = TitledStream({"Artist A - Song 1", "Artist B - Song 2", "Artist C - Song 3"});
    plan.titleBytes = 48000;  // 3 s a title
    server.SetPlans({plan});
    // Without the copy, the audio of a title from before the recording was switched on would be
    // lost.
    ASSERT_EQ(S_OK, control->SetSaveTempCopies(1));
    StartAndWaitConnected();
    // The change to the second title, which is the one to be recorded.
    ASSERT_TRUE(events.WaitFor(RADIO_EVENT_TITLE_CHANGED, kWaitMs));
    // Well into the second title.
    Sleep(300);
    // At four times the speed a title of 3 s plays for 0.75 s, so after the 0.3 s pause about 1.2
    // s of it have gone by and must come from the copy. The second argument limits the recording
    // to this title, which is why it stops by itself.
    ASSERT_EQ(S_OK, control->SwitchRecording(1, 1));
    ASSERT_TRUE(events.WaitFor(RADIO_EVENT_RECORDING_STOPPED, kWaitMs));
    EXPECT_EQ(0, Status().Recording);
    EXPECT_EQ(0, Status().TitleRecording);
    EXPECT_EQ(0, events.Events().back().titleRecording);

    // The whole title and nothing after it: the recording ended with it.
    const std::map<std::string, std::string> files = StoredFiles();
    ASSERT_EQ(1u, files.size());
    ASSERT_EQ("Artist B - Song 2.mp3", files.begin()->first);
    EXPECT_NEAR(3.0, testsupport::CountWholeRadioFrames(files.begin()->second) * testsupport::kRadioFrameSeconds, 0.06);
    ASSERT_EQ(S_OK, control->StopStream());
    // The recording was over before the stream stopped, so the stop must not add a file.
    EXPECT_EQ(1u, StoredFiles().size());
}

TEST_F(HttpRadioSource, StartsTheFirstTitlesFileWithTheSecondsBeforeItInsteadOfAFileOfTheDefaultName)
{
    // The first metadata block comes after 6 s of audio (1.5 s after the
    // first burst), well after the recording starts.
    IcyStreamPlan titled = TitledStream({"Artist Z - Song 0", "Artist A - Song 1", "Artist B - Song 2"});
    titled.metaInterval = 96000;
    // As long as the distance between two metadata blocks, so a title changes where a block can
    // report it.
    titled.titleBytes = 96000;
    // A stream whose blocks name no title, and that ends after 8 s of audio.
    IcyStreamPlan untitled = TitledStream({});
    untitled.metaInterval = 96000;
    untitled.endAfterBytes = 128000;
    ASSERT_EQ(S_OK, control->SetPreceedingSucceedingTime(1, 1));

    server.SetPlans({titled});
    StartAndWaitConnected();
    ASSERT_EQ(S_OK, control->SwitchRecording(1, 0));
    ASSERT_TRUE(WaitForStoredFile("Artist A - Song 1.mp3"));
    ASSERT_EQ(S_OK, control->StopStream());
    std::map<std::string, std::string> files = StoredFiles();
    // The recording began before a title was known, yet the audio from that time must not end up
    // in a file of its own.
    EXPECT_EQ(0u, files.count("Loopback.mp3"));
    ASSERT_EQ(1u, files.count("Artist A - Song 1.mp3"));
    // One second before its change, six of its own, one after the next change.
    EXPECT_NEAR(8.0,
                testsupport::CountWholeRadioFrames(files["Artist A - Song 1.mp3"]) * testsupport::kRadioFrameSeconds,
                0.06);

    testsupport::RemoveTree(folder.Path());
    // The folder itself goes with its tree and has to be made again for the second half.
    CreateDirectoryA(folder.Path(), nullptr);
    // The shared log already holds the stop event of the first half, which would satisfy the wait
    // below at once.
    CaseEvents log(control.Get(), events);
    server.SetPlans({untitled});
    StartAndWaitConnected();
    ASSERT_EQ(S_OK, control->SwitchRecording(1, 0));
    // No call stops this stream: it ends when the station has sent its 8 s.
    ASSERT_TRUE(log.WaitFor(RADIO_EVENT_STOPPED, kWaitMs));
    files = StoredFiles();
    ASSERT_EQ(1u, files.size());
    ASSERT_EQ("Loopback.mp3", files.begin()->first);
    // From the switch (after the first burst of 2 s) to the end, the audio
    // before the first block included.
    EXPECT_GT(testsupport::CountWholeRadioFrames(files.begin()->second) * testsupport::kRadioFrameSeconds, 4.0);
}

TEST_F(HttpRadioSource, KeepsEveryFileThatAStreamTitleNamesInsideTheSaveFolder)
{
    const std::vector<std::string> titles = {"..\\..\\Escape - x", "../../Escape - y", "CON - NUL",
                                             "C:\\Windows - z",    "a\tb*?\"<>| - ..", "... - ..."};
    IcyStreamPlan plan = TitledStream(titles);
    plan.titleBytes = 8000;
    server.SetPlans({plan});
    // Saving one level below the watched folder makes a file that climbs out by one level show up
    // in StoredFiles, without the "Saved\" in front.
    const std::string inner(folder / "Saved");
    // The backslash in the pattern is the program's own and makes a folder for each artist; one
    // that comes from a title must not do so.
    ASSERT_EQ(S_OK, control->SetPathForSaving(inner.c_str(), "%1\\%2"));
    StartAndWaitConnected();
    ASSERT_EQ(S_OK, control->SwitchRecording(1, 0));
    // A whole round of the titles while recording, and one change more: recording
    // may begin only after the next change on a loaded machine.
    ASSERT_TRUE(events.WaitFor(RADIO_EVENT_TITLE_CHANGED, kWaitMs,
                               events.Count(RADIO_EVENT_TITLE_CHANGED) + titles.size() + 2));
    ASSERT_EQ(S_OK, control->StopStream());

    std::vector<std::string> names;
    for (const auto& file : StoredFiles())
        names.push_back(file.first);
    for (const std::string& name : names)
        EXPECT_EQ(0u, name.find("Saved\\")) << name;
    // Separators and other characters a file name can't hold become underscores, and leading dots
    // go: "..\..\Escape" turns into ".._.._Escape" and then "_.._Escape". CON and NUL are device
    // names in Windows and get an underscore in front. A part that consists of dots alone leaves
    // nothing, so the default name stands in: "... - ..." is stored as Loopback.mp3 with no folder
    // of its own.
    for (const char* expected : {"Saved\\_.._Escape\\x.mp3", "Saved\\_.._Escape\\y.mp3", "Saved\\_CON\\_NUL.mp3",
                                 "Saved\\C__Windows\\z.mp3", "Saved\\a_b______\\Loopback.mp3", "Saved\\Loopback.mp3"})
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), expected))
            << expected << " among " << testing::PrintToString(names);
}

TEST_F(HttpRadioSource, ReportsWhyAStationCannotBePlayed)
{
    std::string layer2;
    // The length of 4 is given because the literal holds a zero byte, at which a string made from
    // the pointer alone would end. With 413 zeros each frame has 417 bytes.
    for (int i = 0; i < 100; ++i)
        layer2 += std::string("\xFF\xFD\x80\x00", 4) + std::string(413, '\0');
    IcyStreamPlan aac = IcyStreamPlan::Mp3(frames);
    // The audio is still MP3, so the announced content type alone must lead to the refusal.
    aac.headers[0].second = "audio/aacp";
    // An MPEG audio frame starts with eleven set bits, which a run of 0x55 can't contain.
    IcyStreamPlan noise = IcyStreamPlan::Mp3(std::string(1000, '\x55'));
    noise.bytesPerSecond = 200000;
    IcyStreamPlan mp2 = IcyStreamPlan::Mp3(layer2);
    IcyStreamPlan silent = IcyStreamPlan::Mp3(frames);
    // Longer than the 2 s time limits set below, so the source gives up before the answer comes.
    silent.answerDelayMs = 5000;
    IcyStreamPlan hangUp;
    hangUp.closeWithoutAnswer = true;
    IcyStreamPlan loop = IcyStreamPlan::Refusal("HTTP/1.0 302 Found");
    // The server answers /stream with a redirection to /stream, so following it would go on
    // without end unless the source limits it.
    loop.headers = {{"Location", "/stream"}};

    struct Case
    {
        const char* name;
        IcyStreamPlan plan;
        DWORD code;
    };
    const Case cases[] = {
        {"full", IcyStreamPlan::Refusal("ICY 400 Server Full"), RADIO_ERROR_SERVER_FULL},
        {"unavailable", IcyStreamPlan::Refusal("HTTP/1.0 503 Service Unavailable"), RADIO_ERROR_SERVER_FULL},
        {"not found", IcyStreamPlan::Refusal("HTTP/1.0 404 Not Found"), RADIO_ERROR_STATION_CURRENTLY_NOT_AVAILABLE},
        {"forbidden", IcyStreamPlan::Refusal("HTTP/1.0 403 Forbidden"), RADIO_ERROR_STATION_CURRENTLY_NOT_AVAILABLE_2},
        {"redirection loop", loop, RADIO_ERROR_STATION_CURRENTLY_NOT_AVAILABLE_2},
        {"no answer", hangUp, RADIO_ERROR_STATION_NOT_AVAILABLE_2},
        {"slow answer", silent, RADIO_ERROR_CONNECTION_TIMEOUT},
        {"AAC", aac, RADIO_ERROR_UNSUPPORTED_FORMAT},
        {"layer 2", mp2, RADIO_ERROR_UNSUPPORTED_FORMAT},
        {"no frames", noise, RADIO_ERROR_STREAM_CORRUPT},
    };
    ASSERT_EQ(S_OK, control->SetTimeouts(2000, 2000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A log for each case lets the complete list of codes be compared, with nothing left from
        // the case before.
        CaseEvents log(control.Get(), events);
        server.SetPlans({c.plan});
        ASSERT_EQ(S_OK, control->StartStream());
        // The source stops by itself after the error; StopStream is called only afterwards.
        ASSERT_TRUE(log.WaitFor(RADIO_EVENT_STOPPED, kWaitMs));
        // Exactly these three events: a station that can't be played is not reported as connected
        // first.
        EXPECT_EQ((std::vector<DWORD>{RADIO_EVENT_INITIALIZING, c.code, RADIO_EVENT_STOPPED}), log.Codes());
        // A wait of zero only looks whether the connected event was signaled.
        EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(ready, 0));
        ASSERT_EQ(S_OK, control->StopStream());
    }

    CaseEvents log(control.Get(), events);
    CString refused;
    // Nothing listens on this port, so the connection itself is refused. The "no answer" case
    // above does get a connection, and is reported with a different code.
    refused.Format("http://127.0.0.1:%u/stream", testsupport::UnusedLoopbackPort());
    ASSERT_EQ(S_OK, control->SetUrl(refused));
    ASSERT_EQ(S_OK, control->StartStream());
    ASSERT_TRUE(log.WaitFor(RADIO_EVENT_STOPPED, kWaitMs));
    EXPECT_EQ((std::vector<DWORD>{RADIO_EVENT_INITIALIZING, RADIO_ERROR_STATION_NOT_AVAILABLE, RADIO_EVENT_STOPPED}),
              log.Codes());
}

TEST_F(HttpRadioSource, ReportsADisconnectWhenTheStreamEndsOrStalls)
{
    // In the stalled round the station goes quiet but doesn't hang up, so only a time limit of the
    // source can end the stream; a short one keeps the test quick.
    ASSERT_EQ(S_OK, control->SetTimeouts(3000, 500));
    for (const bool stall : {false, true}) {
        SCOPED_TRACE(stall);
        CaseEvents log(control.Get(), events);
        IcyStreamPlan plan = TitledStream({"Artist A - Song 1"});
        // 2.5 s of audio at 16,000 bytes a second.
        plan.endAfterBytes = 40000;
        plan.stallAtEnd = stall;
        server.SetPlans({plan});
        StartAndWaitConnected();
        ASSERT_EQ(S_OK, control->SwitchRecording(1, 0));
        ASSERT_TRUE(log.WaitFor(RADIO_EVENT_STOPPED, kWaitMs));
        const std::vector<DWORD> codes = log.Codes();
        ASSERT_GE(codes.size(), 4u);
        EXPECT_EQ(RADIO_EVENT_CONNECTED, codes[1]);
        EXPECT_EQ(RADIO_EVENT_STOPPED, codes.back());
        EXPECT_EQ(RADIO_EVENT_RECORDING_STOPPED, codes[codes.size() - 2]);
        EXPECT_EQ(1, std::count(codes.begin(), codes.end(), RADIO_EVENT_DISCONNECTED));
        // The cause comes first: the disconnect, then the end of the recording, then the stop. The
        // checks above made sure that both codes are in the list, so neither search runs to the
        // end.
        EXPECT_LT(std::find(codes.begin(), codes.end(), RADIO_EVENT_DISCONNECTED),
                  std::find(codes.begin(), codes.end(), RADIO_EVENT_RECORDING_STOPPED));
        EXPECT_EQ(0, Status().Started);
        ASSERT_EQ(S_OK, control->StopStream());
    }
}

TEST_F(HttpRadioSource, FollowsARedirectionToTheStream)
{
    IcyStreamPlan moved = IcyStreamPlan::Refusal("HTTP/1.0 302 Found");
    moved.headers = {{"Location", "/live"}};
    // The plans are used in turn: the first request gets the redirection and the second the
    // stream.
    server.SetPlans({moved, TitledStream({"Artist A - Song 1"})});
    StartAndWaitConnected();
    ASSERT_EQ(2u, server.Requests().size());
    // The new address has no host, so the request must go to the same server with the new path.
    EXPECT_EQ(0u, server.Requests()[1].find("GET /live HTTP/1.0\r\n"));
}

TEST_F(HttpRadioSource, StreamsAndRecordsPcmFromAWaveStream)
{
    const unsigned rate = 22050;
    IcyStreamPlan plan = IcyStreamPlan::Mp3(testsupport::MakeWaveFile(2, rate, rate * 4));
    plan.headers[0].second = "audio/x-wav";
    // Two channels of 16 bits take 4 bytes, so a second of audio is 88,200 bytes; it is sent four
    // times as fast.
    plan.bytesPerSecond = 4 * rate * 4;
    plan.endAfterBytes = static_cast<size_t>(plan.audio.size());
    // The station falls silent after the whole file but stays connected, so that the test's own
    // stop ends the recording.
    plan.stallAtEnd = true;
    server.SetPlans({plan});
    StartAndWaitConnected();
    const RadioEvent connected = EventsOf(RADIO_EVENT_CONNECTED).at(0);
    EXPECT_EQ(2, connected.channels);
    EXPECT_EQ(static_cast<LONG>(rate), connected.sampleRate);
    WAVEFORMATEX format = {};
    ASSERT_EQ(S_OK, DSLibGetPinWaveFormat(testsupport::PinOf(filter.Get(), PINDIR_OUTPUT).Get(), &format));
    EXPECT_EQ(WAVE_FORMAT_PCM, format.wFormatTag);
    EXPECT_EQ(4, format.nBlockAlign);

    ASSERT_EQ(S_OK, control->SwitchRecording(1, 0));
    ASSERT_TRUE(events.WaitFor(RADIO_EVENT_STORING_FILE, kWaitMs));
    Sleep(300);
    ASSERT_EQ(S_OK, control->StopStream());
    const std::map<std::string, std::string> files = StoredFiles();
    ASSERT_EQ(1u, files.size());
    // This station sends no titles, so the file gets the default name, with the extension that
    // suits the audio.
    EXPECT_EQ("Loopback.wav", files.begin()->first);
    const std::string& wave = files.begin()->second;
    // More than the 44 bytes of header and a quarter of a second of audio.
    ASSERT_GT(wave.size(), 44u + rate);
    EXPECT_EQ(0, wave.compare(0, 4, "RIFF"));
    EXPECT_EQ(0, wave.compare(36, 4, "data"));
    DWORD dataBytes = 0;
    // The length field of the data chunk sits at offset 40, right before the audio. It can be
    // right only if it was filled in once the size was known, since the recording has no length
    // set beforehand.
    memcpy(&dataBytes, wave.data() + 40, 4);
    EXPECT_EQ(wave.size() - 44, dataBytes);
    // The stop must not cut through a pair of samples, which takes 4 bytes.
    EXPECT_EQ(0u, dataBytes % 4);
}

// A slow station's bytes gather for a while between reads: a stop keeps
// what has arrived.
TEST_F(HttpRadioSource, RecordsEveryByteThatCameBeforeTheStop)
{
    // Two seconds of 8 kHz mono whose every four bytes hold their number.
    const unsigned slots = 4000;
    std::string wave = testsupport::MakeWaveFile(1, 8000, 2 * slots);
    // Slot n sits at 44 + 4n, behind the header, so the last four bytes of a recording tell how
    // far it got.
    for (unsigned slot = 0; slot < slots; ++slot)
        memcpy(&wave[44 + 4 * slot], &slot, 4);
    IcyStreamPlan plan = IcyStreamPlan::Mp3(wave);
    plan.headers[0].second = "audio/x-wav";
    // The 16,000 bytes of audio take about two seconds to send, which leaves time to start
    // recording before the last ones go out.
    plan.bytesPerSecond = 8000;
    plan.endAfterBytes = wave.size();
    plan.stallAtEnd = true;
    server.SetPlans({plan});
    StartAndWaitConnected();
    ASSERT_EQ(S_OK, control->SwitchRecording(1, 0));
    ASSERT_TRUE(events.WaitFor(RADIO_EVENT_STORING_FILE, kWaitMs));
    // Waits for the server to have sent the file with its header; the count of pauses bounds the
    // loop, and the check after it tells a timeout from success.
    for (DWORD waited = 0; server.AudioBytesSent() < wave.size() && waited < kWaitMs; waited += 10)
        Sleep(10);
    ASSERT_EQ(wave.size(), server.AudioBytesSent());
    // Time for the last bytes to cross the loopback, far less than the source gathers.
    Sleep(50);
    ASSERT_EQ(S_OK, control->StopStream());

    const std::map<std::string, std::string> files = StoredFiles();
    ASSERT_EQ(1u, files.size());
    const std::string& recorded = files.begin()->second;
    // The header and at least one slot; otherwise the copy below would read header bytes or start
    // before the data.
    ASSERT_GE(recorded.size(), 48u);
    unsigned last = 0;
    memcpy(&last, recorded.data() + recorded.size() - 4, 4);
    // Only the end is checked, because the recording may begin anywhere in the stream. Slots are
    // numbered from 0, so the last one is 3999.
    EXPECT_EQ(slots - 1, last);
}

namespace {

const CLSID kClsidMp3Decoder = {0x38BE3000, 0xDBF4, 0x11D0, {0x86, 0x0E, 0x00, 0xA0, 0x24, 0xCF, 0xEF, 0x6D}};

}  // namespace

TEST_F(HttpRadioSource, OffersItsMp3AudioOnTheOutputPinToTheLayer3Decoder)
{
    server.SetPlans({TitledStream({"Artist A - Song 1"})});
    ComPtr<IPin> output = testsupport::PinOf(filter.Get(), PINDIR_OUTPUT);
    WAVEFORMATEX format = {};
    // Before a station is connected the format isn't known, and the pin says so with S_FALSE
    // rather than with a failure.
    EXPECT_EQ(S_FALSE, DSLibGetPinWaveFormat(output.Get(), &format));
    StartAndWaitConnected();
    ASSERT_EQ(S_OK, DSLibGetPinWaveFormat(output.Get(), &format));
    EXPECT_EQ(WAVE_FORMAT_MPEGLAYER3, format.wFormatTag);
    EXPECT_EQ(2, format.nChannels);
    EXPECT_EQ(44100u, format.nSamplesPerSec);

    IGraphBuilder* builder = graph.GraphBuilder();
    ComPtr<IBaseFilter> decoder = testsupport::AddSystemFilter(builder, kClsidMp3Decoder, L"Mp3 Decoder");
    ComPtr<IBaseFilter> grabberFilter = testsupport::AddSystemFilter(builder, CLSID_SampleGrabber, L"Grabber");
    ComPtr<IBaseFilter> sink = testsupport::AddSystemFilter(builder, CLSID_NullRenderer, L"Sink");
    ASSERT_TRUE(decoder && grabberFilter && sink);
    ComPtr<ISampleGrabber> grabber;
    ASSERT_EQ(S_OK, grabberFilter.As(IID_ISampleGrabber, grabber));
    testsupport::GrabbedByteCounter counter;
    // With 1 the grabber calls BufferCB, which gets the bytes and their length, instead of
    // SampleCB.
    ASSERT_EQ(S_OK, grabber->SetCallback(&counter, 1));
    ASSERT_EQ(S_OK,
              builder->ConnectDirect(output.Get(), testsupport::PinOf(decoder.Get(), PINDIR_INPUT).Get(), nullptr));
    ASSERT_EQ(S_OK, testsupport::ConnectFirstPins(builder, decoder.Get(), grabberFilter.Get()));
    ASSERT_EQ(S_OK, testsupport::ConnectFirstPins(builder, grabberFilter.Get(), sink.Get()));

    ComPtr<IMediaFilter> clockless;
    ASSERT_EQ(S_OK, graph.GraphBuilder()->QueryInterface(IID_IMediaFilter, clockless.PutVoid()));
    // Without a clock the sink doesn't hold samples back until their time.
    clockless->SetSyncSource(nullptr);
    ASSERT_HRESULT_SUCCEEDED(graph.MediaControl()->Run());
    // Decoded 16-bit stereo at 44.1 kHz: a second of it.
    for (int i = 0; i < 100 && counter.bytes < 176400; ++i)
        Sleep(50);
    graph.MediaControl()->Stop();
    // The counter is a local object that is destroyed before the grabber is released, so the
    // grabber has to let go of it first.
    grabber->SetCallback(nullptr, 1);
    EXPECT_GE(counter.bytes, 176400);
}

TEST_F(HttpRadioSource, StopsAtOnceFromEveryState)
{
    IcyStreamPlan slow = TitledStream({"Artist A - Song 1"});
    slow.answerDelayMs = 10000;
    IcyStreamPlan stalled = TitledStream({"Artist A - Song 1"});
    // About 2.5 s of paced audio after the first burst: enough for recording to
    // start on a loaded machine; the case then waits until the stream stalls.
    stalled.endAfterBytes = 48000;
    stalled.stallAtEnd = true;
    // connects tells whether the case gets as far as recording; settleMs is the time given to
    // reach the state that the stop is to interrupt.
    struct Case
    {
        const char* name;
        IcyStreamPlan plan;
        bool connects;
        DWORD settleMs;
    };
    const Case cases[] = {
        {"waiting for the answer", slow, false, 200},
        {"stalled", stalled, true, 3000},
        {"streaming", TitledStream({"Artist A - Song 1", "Artist B - Song 2"}), true, 0},
    };
    // Far longer than the case runs, so that a quick end can come only from the stop and not from
    // a time limit.
    ASSERT_EQ(S_OK, control->SetTimeouts(20000, 20000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaseEvents log(control.Get(), events);
        server.SetPlans({c.plan});
        if (c.connects) {
            StartAndWaitConnected();
            ASSERT_EQ(S_OK, control->SwitchRecording(1, 0));
            ASSERT_TRUE(log.WaitFor(RADIO_EVENT_STORING_FILE, kWaitMs));
        } else {
            ASSERT_EQ(S_OK, control->StartStream());
        }
        Sleep(c.settleMs);
        const DWORD start = GetTickCount();
        ASSERT_EQ(S_OK, control->StopStream());
        // While waiting for the answer, the server would stay silent for 10 s: the stop has to
        // break off the wait rather than sit it out.
        EXPECT_LT(GetTickCount() - start, 1000u);
        const std::vector<DWORD> codes = log.Codes();
        EXPECT_EQ(RADIO_EVENT_STOPPED, codes.back());
        // A stop that the program asked for isn't reported as a lost connection.
        EXPECT_EQ(0u, log.Count(RADIO_EVENT_DISCONNECTED));
        EXPECT_EQ(c.connects ? 1u : 0u, log.Count(RADIO_EVENT_RECORDING_STOPPED));
        // The first call has already stopped the stream; a second one does no harm and answers
        // that there was nothing to do.
        EXPECT_EQ(S_FALSE, control->StopStream());
    }

    // Starting and stopping again and again leaves no thread and no connection behind.
    server.SetPlans({TitledStream({"Artist A - Song 1"})});
    for (int round = 0; round < 10; ++round) {
        ASSERT_EQ(S_OK, control->StartStream());
        // Odd rounds stop a connected stream, even ones stop right after the start, wherever the
        // connection has got to by then.
        if (round % 2) {
            ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready, kWaitMs));
        }
        ASSERT_EQ(S_OK, control->StopStream());
    }
    // The server may notice a closed connection a little later, so it gets up to 2 s.
    for (int i = 0; i < 100 && server.OpenConnections() > 0; ++i)
        Sleep(20);
    EXPECT_EQ(0, server.OpenConnections());
}

TEST_F(HttpRadioSource, AnswersAtTheSlotsTheProgramCalls)
{
    using VersionCall = HRESULT(STDMETHODCALLTYPE*)(IHttpRadioSourceControl*, LONG);
    using StatusCall = HRESULT(STDMETHODCALLTYPE*)(IHttpRadioSourceControl*, DSLibHttpRadioStatus*);
    // A COM object begins with the pointer to its table of methods. Calling by index, with the
    // object as the explicit first argument, catches a method that was moved in the interface,
    // which calls by name would not notice.
    void** slots = *reinterpret_cast<void***>(control.Get());
    EXPECT_EQ(S_OK, reinterpret_cast<VersionCall>(slots[25])(control.Get(), 3));
    EXPECT_EQ(S_FALSE, reinterpret_cast<VersionCall>(slots[25])(control.Get(), 2));
    DSLibHttpRadioStatus status;
    // Filled with ones so that a zero below must have been written by the call.
    memset(&status, 0xFF, sizeof(status));
    // The first three slots belong to IUnknown, so index 3 is the interface's first own method.
    EXPECT_EQ(S_OK, reinterpret_cast<StatusCall>(slots[3])(control.Get(), &status));
    EXPECT_EQ(0, status.Connected);
    EXPECT_EQ(E_POINTER, control->GetStatus(nullptr));
    EXPECT_EQ(E_INVALIDARG, control->SetUrl("mms://station/live"));
    EXPECT_EQ(E_INVALIDARG, control->SetTrackSplitting(3, 0));
    // MAX_PATH characters leave no room for the terminating zero in a path of that size.
    EXPECT_EQ(E_INVALIDARG, control->SetDefFileName(std::string(MAX_PATH, 'x').c_str()));
}
