// The conversion task over a batch encoder whose writers build nothing:
// its report lines, the encoding log, the error question and the cancel.
#include "support/TempFolder.h"

#include "TaskFixtures.h"

#include <gtest/gtest.h>

#include <regex>

using namespace tasktest;

namespace {

// Only text closed by a line break counts as a line: a rest after the last "\r\n" is dropped. A
// log row cut off before its line break would therefore be missing from the result.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t begin = 0;
    for (size_t end; (end = text.find("\r\n", begin)) != std::string::npos; begin = end + 2)
        lines.push_back(text.substr(begin, end - begin));
    return lines;
}

// Keeps the order in which the reports came in, so callers can compare whole sequences.
std::vector<std::string> Texts(const std::vector<KOR::ReportEntry>& reports, int kind)
{
    std::vector<std::string> texts;
    for (const KOR::ReportEntry& entry : reports)
        if (entry.kind == kind)
            texts.push_back(static_cast<LPCSTR>(entry.text));
    return texts;
}

// The one log the folder holds; empty when there is none.
CString FindLog(const testsupport::TempFolder& folder)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(folder / "Results_*.csv", &found);
    // Also the result when the folder itself does not exist.
    if (search == INVALID_HANDLE_VALUE)
        return "";
    // The name was already copied into the find data, so the search can be closed before it is
    // used.
    FindClose(search);
    return folder / found.cFileName;
}

class ConversionTask : public testing::Test
{
protected:
    ConversionTask() : encoder(std::make_unique<TimedParts>(script, times)) {}

    CString Output(LPCSTR name) const { return outputs / name; }

    // The task joins the manager, which deletes it.
    CDSGTask* AddTask(bool logEnabled = true, LPCSTR logFolder = nullptr, LPCSTR fallback = nullptr)
    {
        DSGTaskLogSettings log;
        log.enabled = logEnabled;
        log.folder = logFolder != nullptr ? CString(logFolder) : logs.Path();
        log.fallbackFolder = fallback != nullptr ? CString(fallback) : CString();
        auto* task = new CDSGTask(&encoder, log);
        // A non-fatal check, since the fatal ones cannot be used in a function that returns a
        // value.
        EXPECT_EQ(S_OK, manager.AddTask(task, 100, "", ""));
        return task;
    }

    // Returns nothing because it uses a fatal assertion. A failure there leaves this helper only;
    // the calling test goes on.
    void AddJob(LPCSTR name, bool twoPass = false, long container = 0)
    {
        CDSLibBEJobEntry job = MakeJob(Output(name), twoPass, container);
        ASSERT_EQ(S_OK, encoder.AddJob(job));
    }

    testsupport::TempFolder outputs;
    testsupport::TempFolder logs;
    // Script and times stand before the encoder: its parts and their writers keep references to
    // both, so these must be built first and destroyed last.
    betest::Script script;
    SegmentTimes times;
    RecordingManager manager;
    CDSLibBatchEncoder encoder;
};

}  // namespace

// Each pass runs as a segment of its own, so the two-pass case needs two times. The output file is
// named once, after the last pass has been announced.
TEST_F(ConversionTask, ReportsEachPassAndTheFileItWrites)
{
    struct Case
    {
        bool twoPass;
        std::vector<int> segmentMs;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {false, {700}, {"Encoding pass 1 of 1.", "Writing to output file %s."}},
        {true, {700, 700}, {"Encoding pass 1 of 2.", "Encoding pass 2 of 2.", "Writing to output file %s."}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.twoPass ? "two passes" : "one pass");
        betest::Script caseScript;
        SegmentTimes caseTimes;
        caseTimes.milliseconds.assign(test.segmentMs.begin(), test.segmentMs.end());
        // Each case has its own script, times, encoder and manager, so nothing left over from the
        // first run can reach the second.
        CDSLibBatchEncoder caseEncoder(std::make_unique<TimedParts>(caseScript, caseTimes));
        // A finished file is never offered for deletion.
        ASSERT_TRUE(MakeFileOfSize(Output("clip.avi"), 10));
        CDSLibBEJobEntry job = MakeJob(Output("clip.avi"), test.twoPass);
        ASSERT_EQ(S_OK, caseEncoder.AddJob(job));
        RecordingManager caseManager;
        DSGTaskLogSettings noLog;
        auto* task = new CDSGTask(&caseEncoder, noLog);
        ASSERT_EQ(S_OK, caseManager.AddTask(task, 100, "", ""));
        ASSERT_TRUE(RunToEnd(caseManager));

        std::vector<std::string> expected;
        for (const std::string& line : test.lines) {
            CString text;
            // Only the line about the output file holds a %s; the pass lines ignore the extra
            // argument.
            text.Format(line.c_str(), static_cast<LPCSTR>(Output("clip.avi")));
            expected.push_back(static_cast<LPCSTR>(text));
        }
        // Compares the whole list, so a repeated, missing or misplaced information line fails as
        // well.
        EXPECT_EQ(expected, Texts(caseManager.Reports(), KOR::ReportInformation));
        EXPECT_EQ(KOR::TaskCompleted, task->GetState());
        EXPECT_TRUE(task->GetIncompleteFiles().empty());
    }
}

TEST_F(ConversionTask, TheLogHasAHeaderAndARowPerOutputFileWithItsFullSize)
{
    // 3221225472 bytes is above 2147483647, the limit of a signed 32-bit number, so a size
    // narrowed on its way to the log would show up as a wrong figure.
    const ULONGLONG threeGigabytes = 3ULL * 1024 * 1024 * 1024;
    const std::pair<const char*, ULONGLONG> files[] = {{"a.avi", 10}, {"b.avi", 2000}, {"c.avi", threeGigabytes}};
    for (const auto& file : files) {
        ASSERT_TRUE(MakeFileOfSize(Output(file.first), file.second));
        AddJob(file.first);
        // One time per job: the times are taken from the front in the order in which the segments
        // start.
        times.milliseconds.push_back(700);
    }
    CDSGTask* task = AddTask();
    ASSERT_TRUE(RunToEnd(manager));

    const CString log = FindLog(logs);
    ASSERT_FALSE(log.IsEmpty());
    EXPECT_STREQ(log, task->GetLog().GetPath());
    const std::vector<std::string> lines = Lines(testsupport::ReadFileBytes(log));
    // One header and three rows; checked fatally because the loop below indexes up to the fourth
    // line.
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("\"Filename\",\"EncodingTime\",\"FileSize\"", lines[0]);
    for (size_t index = 0; index < 3; ++index) {
        // The encoding time differs from run to run, so only its form is checked; name and size
        // are captured and compared exactly.
        const std::regex row("\"(.*)\",\"\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d\",\"(\\d+)\"");
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(lines[index + 1], parts, row)) << lines[index + 1];
        EXPECT_EQ(std::string(Output(files[index].first)), parts[1].str());
        EXPECT_EQ(std::to_string(files[index].second), parts[2].str());
    }
    EXPECT_TRUE(Texts(manager.Reports(), KOR::ReportError).empty());
}

// The first folder cannot be written in either case. With a usable fallback the log lands there
// and no error is reported; without one, a single error line appears although two jobs finish.
TEST_F(ConversionTask, AnUnwritableFolderFallsBackAndAFailureIsReportedOnce)
{
    struct Case
    {
        const char* what;
        bool fallbackWritable;
        size_t errorLines;
    };
    const Case cases[] = {
        {"the user's folder takes the log", true, 0},
        {"no folder takes it", false, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        betest::Script caseScript;
        SegmentTimes caseTimes;
        // Two jobs, so that a failure reported once per output file would give two error lines
        // instead of one.
        caseTimes.milliseconds = {700, 700};
        CDSLibBatchEncoder caseEncoder(std::make_unique<TimedParts>(caseScript, caseTimes));
        for (const char* name : {"a.avi", "b.avi"}) {
            CDSLibBEJobEntry job = MakeJob(Output(name));
            ASSERT_EQ(S_OK, caseEncoder.AddJob(job));
        }
        testsupport::TempFolder fallback;
        DSGTaskLogSettings log;
        log.enabled = true;
        // The folder "missing" is never made, so a file cannot be created below it.
        log.folder = logs / "missing\\folder";
        log.fallbackFolder = test.fallbackWritable ? fallback.Path() : logs / "missing\\too";
        RecordingManager caseManager;
        auto* task = new CDSGTask(&caseEncoder, log);
        ASSERT_EQ(S_OK, caseManager.AddTask(task, 100, "", ""));
        ASSERT_TRUE(RunToEnd(caseManager));

        EXPECT_EQ(test.errorLines, Texts(caseManager.Reports(), KOR::ReportError).size());
        const CString written = FindLog(fallback);
        EXPECT_EQ(test.fallbackWritable, !written.IsEmpty());
        if (!written.IsEmpty()) {
            // The header and a row for each of the two jobs, so the fallback log is complete and
            // not just opened.
            EXPECT_EQ(3u, Lines(testsupport::ReadFileBytes(written)).size());
        }
    }
}

// The first job fails because its container has no writer. OK lets the run go on to the second
// job, Cancel ends it there; the state is completed with errors either way.
TEST_F(ConversionTask, AnErrorIsAskedAboutAndCancelStopsTheRun)
{
    struct Case
    {
        int answer;
        bool laterJobRuns;
    };
    for (const Case& test : {Case{IDOK, true}, Case{IDCANCEL, false}}) {
        SCOPED_TRACE(test.answer);
        betest::Script caseScript;
        SegmentTimes caseTimes;
        // A single time is enough: the broken job gets no writer and so never starts a segment.
        caseTimes.milliseconds = {700};
        CDSLibBatchEncoder caseEncoder(std::make_unique<TimedParts>(caseScript, caseTimes));
        CDSLibBEJobEntry broken = MakeJob(Output("broken.avi"), false, 2);
        CDSLibBEJobEntry later = MakeJob(Output("later.avi"));
        ASSERT_EQ(S_OK, caseEncoder.AddJob(broken));
        ASSERT_EQ(S_OK, caseEncoder.AddJob(later));
        testsupport::TempFolder caseLogs;
        DSGTaskLogSettings log;
        log.enabled = true;
        log.folder = caseLogs.Path();
        RecordingManager caseManager;
        caseManager.answer = test.answer;
        auto* task = new CDSGTask(&caseEncoder, log);
        ASSERT_EQ(S_OK, caseManager.AddTask(task, 100, "", ""));
        ASSERT_TRUE(RunToEnd(caseManager));

        const std::vector<std::string> questions = caseManager.Questions();
        ASSERT_EQ(1u, questions.size());
        // Position 0 means the question starts with this text; the error's own text stands between
        // it and the closing question.
        EXPECT_EQ(0u, questions[0].find("The following error occurred:\n")) << questions[0];
        EXPECT_NE(std::string::npos, questions[0].find("\n\nProceed anyway or cancel?"));
        EXPECT_EQ(std::vector<std::string>{kBECreateWriterFailed}, Texts(caseManager.Reports(), KOR::ReportError));
        // The later job is the only one with container 0, so a count of "writer 0" tells whether
        // it got its writer.
        EXPECT_EQ(test.laterJobRuns ? 1 : 0, caseScript.Count("writer 0"));
        EXPECT_EQ(KOR::TaskCompletedWithErrors, task->GetState());
        // The count is static, yet 1 is expected in the second case too: errors of an earlier task
        // must not be added to those of the next.
        EXPECT_EQ(1, CDSGTask::GetErrorCount());
        // The log opens with the first output file: only a run that goes on has one.
        EXPECT_EQ(test.laterJobRuns, !FindLog(caseLogs).IsEmpty());
    }
}

TEST_F(ConversionTask, WithoutTheLogSettingNoFileIsWritten)
{
    // A failing job comes first, so both the error path and the normal path run with the log
    // switched off.
    AddJob("broken.avi", false, 2);
    AddJob("a.avi");
    times.milliseconds = {700};
    AddTask(false);
    ASSERT_TRUE(RunToEnd(manager));
    EXPECT_EQ(1u, manager.Questions().size());
    EXPECT_TRUE(FindLog(logs).IsEmpty());
}

namespace {

// An earlier run's finished file: written an hour ago.
bool MakeEarlierFile(LPCSTR path)
{
    if (!MakeFileOfSize(path, 100))
        return false;
    // The right to write attributes is all that SetFileTime needs; the content stays untouched.
    HANDLE file = CreateFileA(path, FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // The two halves of a FILETIME are joined to one 64-bit number, so that the subtraction
    // borrows across them correctly.
    ULARGE_INTEGER time = {{now.dwLowDateTime, now.dwHighDateTime}};
    // File times count units of 100 ns: 3600 s * 10000000 make one hour.
    time.QuadPart -= 3600ULL * 10000000;
    const FILETIME earlier = {time.LowPart, time.HighPart};
    const bool stamped = SetFileTime(file, &earlier, &earlier, &earlier);
    CloseHandle(file);
    return stamped;
}

}  // namespace

// Four files exist beside the output names. Of the numbered parts, done(2) belongs to a finished
// job and current(3) keeps its old time, so neither is offered; current(2) is written again during
// the run and is.
TEST_F(ConversionTask, ACancelledRunLogsNoRowForTheFileInProgressAndOffersOnlyWhatItWrote)
{
    ASSERT_TRUE(MakeFileOfSize(Output("done.avi"), 100));
    ASSERT_TRUE(MakeFileOfSize(Output("done(2).avi"), 100));
    // Earlier runs' outputs under the names of the job in progress.
    ASSERT_TRUE(MakeEarlierFile(Output("current(2).avi")));
    ASSERT_TRUE(MakeEarlierFile(Output("current(3).avi")));
    AddJob("done.avi");
    AddJob("current.avi");
    // The first job ends after 0.7 s; the second runs until the cancel, so the run cannot finish
    // by itself before the test has written its files.
    times.milliseconds = {700, -1};
    CDSGTask* task = AddTask();
    ASSERT_EQ(S_OK, manager.Start());
    const DWORD begin = GetTickCount();
    // Waits at most 10 s for the second job to be reported. The unsigned difference stays right
    // when the tick count wraps, and the check after the loop catches a timeout.
    while (task->GetCurrentFile() != Output("current.avi") && GetTickCount() - begin < 10000)
        Sleep(20);
    ASSERT_STREQ(Output("current.avi"), task->GetCurrentFile());
    // The writer of the job in progress writes its file and its second part.
    ASSERT_TRUE(MakeFileOfSize(Output("current.avi"), 100));
    // Overwrites the hour-old file, which gives it a write time within the current job. This has
    // to follow the wait above, or the file could seem older than the job.
    ASSERT_TRUE(MakeFileOfSize(Output("current(2).avi"), 100));

    manager.Cancel();
    ASSERT_EQ(S_OK, manager.WaitForCompletion(20000));
    EXPECT_TRUE(task->GetCurrentFile().IsEmpty());
    const std::vector<CString> expected = {Output("current.avi"), Output("current(2).avi")};
    EXPECT_EQ(expected, task->GetIncompleteFiles());
    const std::vector<std::string> lines = Lines(testsupport::ReadFileBytes(FindLog(logs)));
    // The header and the row of done.avi; the cancelled job adds none.
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(0u, lines[1].find("\"" + std::string(Output("done.avi")) + "\""));
}

namespace {

// Holds the second job's writer back until released, so that a cancel
// arrives after the first job ended and before the second one reports.
class GatedParts : public TimedParts
{
public:
    using TimedParts::TimedParts;
    // The encoder owns the parts, so the events stay valid for as long as it lives.
    ~GatedParts() override
    {
        CloseHandle(entered);
        CloseHandle(release);
    }
    std::unique_ptr<CDSLibBEBaseWriter> CreateWriter(BEContainerFormat container, CDSLibGraph* graph) override
    {
        // Counts the calls, so the gate closes on the second writer only.
        if (++created == 2) {
            // Signalled before the wait: it tells the test that the first job is over and the
            // second has not started a segment.
            SetEvent(entered);
            // Limited to 10 s so that a test that fails before the release does not hang the
            // worker.
            WaitForSingleObject(release, 10000);
        }
        return TimedParts::CreateWriter(container, graph);
    }

    // Both events are manual-reset and start unset. Once set they stay so, and it does not matter
    // whether the waiting side arrives before or after the signal.
    HANDLE entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);

private:
    int created = 0;
};

}  // namespace

// The cancel falls into the gap between two jobs, where the task still names the finished file as
// current. That file must not be taken for an incomplete one.
TEST(ConversionTaskBetweenJobs, ACancelAfterAJobEndedOffersNoFileForDeletion)
{
    testsupport::TempFolder outputs;
    betest::Script script;
    SegmentTimes times;
    times.milliseconds = {700, -1};
    auto owned = std::make_unique<GatedParts>(script, times);
    // Taken before the move below. The parts stay at the same address; only their owner changes.
    GatedParts& parts = *owned;
    CDSLibBatchEncoder encoder(std::move(owned));
    for (LPCSTR name : {"done.avi", "next.avi"}) {
        // Both files exist, so an empty list at the end cannot be due to missing files.
        ASSERT_TRUE(MakeFileOfSize(outputs / name, 100));
        CDSLibBEJobEntry job = MakeJob(outputs / name);
        ASSERT_EQ(S_OK, encoder.AddJob(job));
    }
    RecordingManager manager;
    auto* task = new CDSGTask(&encoder, DSGTaskLogSettings());
    ASSERT_EQ(S_OK, manager.AddTask(task, 100, "", ""));
    ASSERT_EQ(S_OK, manager.Start());
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(parts.entered, 10000));
    // The second job is held at the gate and has not reported, so the name is still that of the
    // first.
    ASSERT_STREQ(outputs / "done.avi", task->GetCurrentFile());

    // Started before the cancel, so the gate opens even if Cancel waits for the worker; the 300 ms
    // let the request arrive while the writer is still held. No fatal assertion may stand between
    // here and the join, since destroying a joinable thread ends the program.
    std::thread releaser([&parts] {
        Sleep(300);
        SetEvent(parts.release);
    });
    manager.Cancel();
    releaser.join();
    ASSERT_EQ(S_OK, manager.WaitForCompletion(20000));
    // Shows that the cancel came after exactly one job had ended.
    EXPECT_EQ(1, encoder.GetFinishedJobCount());
    EXPECT_TRUE(task->GetIncompleteFiles().empty());
}

TEST_F(ConversionTask, JobsShorterThanAProgressPeriodAreLoggedToo)
{
    for (LPCSTR name : {"a.avi", "b.avi"}) {
        ASSERT_TRUE(MakeFileOfSize(Output(name), 10));
        AddJob(name);
        // With 0 ms the writer's timer runs out at once, so a job can end before any progress has
        // been reported for it. Its row must not depend on such a report.
        times.milliseconds.push_back(0);
    }
    AddTask();
    ASSERT_TRUE(RunToEnd(manager));
    const std::vector<std::string> lines = Lines(testsupport::ReadFileBytes(FindLog(logs)));
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(0u, lines[1].find("\"" + std::string(Output("a.avi")) + "\""));
    EXPECT_EQ(0u, lines[2].find("\"" + std::string(Output("b.avi")) + "\""));
}
