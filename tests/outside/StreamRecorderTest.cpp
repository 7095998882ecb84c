// The radio source's recorder driven unit by unit: which audio goes into
// which file around the first title, and the names of very long titles.
#include "support/TempFolder.h"

#include "StreamRecorder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>

namespace {

// A unit lasts a second (one sample) and is named by its number: "[7]".
const int kSampleRate = 1;

class RecorderEvents : public IRecorderEvents
{
public:
    void OnFileOpened(const std::string& path) override { opened.push_back(path); }
    void OnFileStored(const std::string& path) override { stored.push_back(path); }
    void OnTitleSkipped() override { ++skipped; }
    void OnRecordingStopped() override { ++stops; }
    void OnFileError(DWORD error, bool) override { errors.push_back(error); }

    std::vector<std::string> opened, stored;
    std::vector<DWORD> errors;
    int skipped = 0;
    int stops = 0;
};

class StreamRecorderTest : public testing::Test
{
protected:
    // A new recorder into the empty folder, keeping three seconds before a
    // title change and two after it.
    void Start(bool titled, bool tempCopies)
    {
        testsupport::RemoveTree(folder.Path());
        CreateDirectoryA(folder.Path(), nullptr);
        events = RecorderEvents();
        next = 0;
        recorder = std::make_unique<CStreamRecorder>(events);
        RecordingFormat format;
        format.sampleRate = kSampleRate;
        recorder->SetFormat(format);
        RecorderSettings settings;
        settings.folder = std::string(folder.Path());
        settings.defaultName = "Station";
        settings.precedingSeconds = 3;
        settings.succeedingSeconds = 2;
        settings.keepTempCopies = tempCopies;
        recorder->SetSettings(settings);
        recorder->ExpectTitle(titled);
    }

    // Runs the steps of a script: a number feeds that many units, "T=x" is
    // the title x, "none" tells that no title comes, "switch" and "only"
    // switch a recording of every title or of the title that plays on,
    // "off" switches it off, "finish" ends the stream.
    void Run(const std::string& script)
    {
        std::istringstream steps(script);
        std::string step;
        while (steps >> step) {
            if (step == "switch" || step == "only" || step == "off") {
                recorder->Switch(step != "off", step == "only");
            } else if (step == "none") {
                recorder->ExpectTitle(false);
            } else if (step == "finish") {
                recorder->Finish();
            } else if (step.compare(0, 2, "T=") == 0) {
                SetTitle(step.substr(2));
            } else {
                for (const int end = next + std::stoi(step); next < end; ++next)
                    recorder->AddUnit(AudioUnit{"[" + std::to_string(next) + "]", 1});
            }
        }
    }

    void SetTitle(const std::string& title) { recorder->SetTitle(title, SplitStreamTitle(title, "%1 - %2")); }

    // File names with the units they hold, as "first-last".
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> files;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA(folder / "*.mp3", &data);
        if (find == INVALID_HANDLE_VALUE)
            return files;
        do {
            files[data.cFileName] = Range(testsupport::ReadFileBytes(folder / data.cFileName));
        } while (FindNextFileA(find, &data));
        FindClose(find);
        return files;
    }

    // "first-last" when the bytes are units in a row, else the bytes.
    static std::string Range(const std::string& bytes)
    {
        if (bytes.empty())
            return bytes;
        const int first = std::atoi(bytes.c_str() + 1);
        std::string row;
        int last = first;
        for (; row.size() < bytes.size(); ++last)
            row += "[" + std::to_string(last) + "]";
        return row == bytes ? std::to_string(first) + "-" + std::to_string(last - 1) : bytes;
    }

    testsupport::TempFolder folder;
    RecorderEvents events;
    std::unique_ptr<CStreamRecorder> recorder;
    int next = 0;
};

TEST_F(StreamRecorderTest, StartsTheFirstTitlesFileWithTheKeptSecondsInsteadOfADefaultFile)
{
    struct Case
    {
        const char* name;
        bool titled;      // the stream has metadata
        bool tempCopies;  // with the temporary copy of the title
        const char* script;
        std::map<std::string, std::string> files;
    };
    const Case cases[] = {
        {"first title comes", true, false, "3 switch 5 T=A 5 T=B 5 finish", {{"A.mp3", "5-14"}, {"B.mp3", "10-17"}}},
        {"first title comes, with temporary copies",
         true,
         true,
         "3 switch 5 T=A 5 T=B 5 finish",
         {{"A.mp3", "5-14"}, {"B.mp3", "10-17"}}},
        {"title only", true, false, "3 only 5 T=A 5 T=B 5 finish", {{"A.mp3", "5-14"}}},
        {"title only turned into every title",
         true,
         false,
         "3 only 2 switch 3 T=A 5 T=B 5 finish",
         {{"A.mp3", "5-14"}, {"B.mp3", "10-17"}}},
        {"first block names no title",
         true,
         false,
         "3 switch 5 none 5 T=A 5 finish",
         {{"Station.mp3", "3-14"}, {"A.mp3", "10-17"}}},
        {"first block names no title, with temporary copies",
         true,
         true,
         "3 switch 5 none 5 finish",
         {{"Station.mp3", "0-12"}}},
        {"stream ends before a title", true, false, "3 switch 5 finish", {{"Station.mp3", "3-7"}}},
        {"stream ends before a title of a title recording", true, false, "3 only 5 finish", {{"Station.mp3", "3-7"}}},
        {"stream without titles", false, false, "3 switch 5 T=A 5 finish", {{"Station.mp3", "3-9"}, {"A.mp3", "5-12"}}},
        {"switched off before a title", true, false, "3 switch 5 off 5 T=A 5 finish", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.titled, c.tempCopies);
        Run(c.script);
        EXPECT_EQ(c.files, Files());
        EXPECT_TRUE(events.errors.empty());
        EXPECT_EQ(c.files.size(), events.opened.size());
        EXPECT_EQ(events.opened.size(), events.stored.size());
        EXPECT_EQ(1, events.stops);
    }
}

TEST_F(StreamRecorderTest, SkipsAFirstTitleOutsideTheRulesWithoutADefaultFile)
{
    Start(true, false);
    RecorderSettings settings;
    settings.folder = std::string(folder.Path());
    settings.defaultName = "Station";
    settings.rules.AddRule('2', "Song", false);
    recorder->SetSettings(settings);
    Run("3 switch 5 T=Jingle 5 T=Song 5 finish");
    EXPECT_EQ(1, events.skipped);
    EXPECT_EQ((std::map<std::string, std::string>{{"Song.mp3", "13-17"}}), Files());
}

TEST_F(StreamRecorderTest, NamesTheFileOfAVeryLongTitleWithBothItsParts)
{
    const std::string artist(1900, 'C');
    const std::string song(1900, 'D');
    for (const char* pattern : {"%1 - %2", "%1\\%2"}) {
        SCOPED_TRACE(pattern);
        Start(true, false);
        RecorderSettings settings;
        settings.folder = std::string(folder.Path());
        settings.pattern = pattern;
        recorder->SetSettings(settings);
        SetTitle(artist + " - " + song);
        Run("switch 1 finish");
        ASSERT_EQ(1u, events.stored.size());
        const std::string path = events.stored[0];
        EXPECT_LT(path.size(), static_cast<size_t>(MAX_PATH));
        EXPECT_TRUE(testsupport::FileExistsAt(path.c_str()));
        // Both parts remain, cut to the same length.
        const std::string name = path.substr(std::string(folder.Path()).size() + 1);
        const size_t cs = name.find_first_not_of('C');
        const size_t ds = name.find('D');
        ASSERT_NE(std::string::npos, ds);
        EXPECT_GT(cs, 50u);
        EXPECT_EQ(name.substr(cs, ds - cs), std::string(pattern).substr(2, std::string(pattern).size() - 4));
        EXPECT_EQ(cs, name.find_first_not_of('D', ds) - ds);
        EXPECT_EQ(".mp3", name.substr(name.size() - 4));
    }
}

}  // namespace
