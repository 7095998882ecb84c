// The run against a converter whose reports the tests make, on a thread of
// their own as the converter's worker would.
#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "support/ThreadPump.h"

#include "ConvertDVD/ConvertInfoOld.h"
#include "ExtractionFakes.h"

#include <cstring>
#include <future>
#include <string>

using testsupport::TempFolder;

namespace {

constexpr LONGLONG kSecond = 10000000;

// Both texts are copied without a length check into the record's fixed arrays, so a test must keep
// them short.
DSLibDvdAudioError MakeError(LPCSTR file, HRESULT hr, LPCSTR text)
{
    DSLibDvdAudioError error = {};
    error.error = hr;
    std::strcpy(error.errorText, text);
    std::strcpy(error.jobName, file);
    return error;
}

// Puts a run between a fake view and a recording converter. No job is ever carried out: a test
// calls the converter's callbacks from a second thread and then delivers what the run posted.
class ExtractionRun : public ::testing::Test
{
protected:
    ExtractionRun()
    {
        entry.m_sourceKind = DSLIB_SOURCE_AUDIO_CD;
        // The drive need not exist, because the recording converter never opens a source.
        entry.m_strPath = "R:\\";
    }

    // One title of a minute by program, checked.
    DvdRunRequest MakeRequest(const CString& destination)
    {
        DvdRunRequest request;
        request.destination = destination;
        request.entry = &entry;
        request.readingPath = "R:\\VIDEO_TS";
        DvdGridTitle title;
        title.checked = true;
        title.end = 60 * kSecond;
        title.naming = "Artist\\Album\\No.-Title ";
        title.splitting = "By Program";
        title.language = "English (0x80)";
        title.title = "Disc";
        request.titles = {title};
        return request;
    }

    // Convert, and the converter reports its start.
    void StartRun()
    {
        run.Convert(MakeRequest(folder.Path()));
        // A failed ASSERT here leaves only this helper, and the test that called it goes on.
        ASSERT_EQ(1u, converter.jobs.size());
        // Waiting for the callback right away works because it only posts. An error callback waits
        // for an answer and would hang here.
        std::async(std::launch::async, [this] { return converter.CallStart(); }).get();
        // The run counts as running from this delivery on, not from Convert.
        view.Deliver(run);
        ASSERT_TRUE(run.IsRunning());
    }

    // Holds only after a run has ended or been stopped: a new view has an empty button text and a
    // progress of -1.
    void ExpectIdle()
    {
        EXPECT_FALSE(run.IsRunning());
        EXPECT_STREQ("&Convert", view.convertText);
        EXPECT_TRUE(view.inputsEnabled);
        EXPECT_FALSE(view.statisticsShown);
        EXPECT_FALSE(view.timerRunning);
        EXPECT_EQ(0, view.progress);
    }

    std::string LogText() { return testsupport::ReadFileBytes(folder / "log.txt"); }

    // The run refers to the converter and the view, so it is declared after them and destroyed
    // before them.
    TempFolder folder;
    CConvertInfoOld entry;
    RecordingConverter converter;
    FakeExtractionView view;
    CDvdExtractionRun run{converter, view};
};

}  // namespace

// The refusal comes before anything else is touched: the converter gets no call, the destination
// is not stored and the preview plays on.
TEST_F(ExtractionRun, AnEmptyDestinationIsRefused)
{
    run.Convert(MakeRequest(""));
    ASSERT_EQ(1u, view.messages.size());
    EXPECT_STREQ("Please select a destination path for the converting process", view.messages[0].text);
    EXPECT_EQ(UINT(MB_OK | MB_ICONERROR), view.messages[0].type);
    EXPECT_TRUE(converter.calls.empty());
    EXPECT_STREQ("", view.storedDestination);
    EXPECT_EQ(0, view.previewStops);
}

TEST_F(ExtractionRun, TheConverterStartsOnlyWithJobs)
{
    DvdRunRequest unchecked = MakeRequest(folder.Path());
    unchecked.titles[0].checked = false;
    DvdRunRequest noEntry = MakeRequest(folder.Path());
    noEntry.entry = nullptr;
    const std::pair<LPCSTR, DvdRunRequest> cases[] = {{"one job", MakeRequest(folder.Path())},
                                                      {"nothing checked", unchecked},
                                                      {"no entry", noEntry}};
    for (const auto& [name, request] : cases) {
        SCOPED_TRACE(name);
        converter.calls.clear();
        // No start is reported in this loop, so the run stays idle and the next Convert is a new
        // conversion, not a stop.
        run.Convert(request);
        const bool starts = std::string(name) == "one job";
        // Old work is stopped and cleared even when no job follows; only Start depends on there
        // being jobs.
        std::vector<std::string> expected = {"Stop", "ClearJobs"};
        if (starts)
            expected.push_back("Start");
        EXPECT_EQ(expected, converter.calls);
        EXPECT_EQ(starts ? 1u : 0u, converter.jobs.size());
        EXPECT_TRUE(view.messages.empty());
        EXPECT_STREQ(folder.Path(), view.storedDestination);
        EXPECT_FALSE(run.IsRunning()) << "idle until the converter reports its start";
    }
    // One stop of the preview for each Convert, with or without jobs.
    EXPECT_EQ(3, view.previewStops);
}

TEST_F(ExtractionRun, ADvdIsReadAtItsReadingPathAndACdWhereItWasScanned)
{
    const struct
    {
        GUID kind;
        LPCSTR scanned;
        LPCSTR readingPath;
        LPCSTR itemPath;
    } cases[] = {
        {DSLIB_SOURCE_DVD_VIDEO, "D:\\Movie", "D:\\Movie\\VIDEO_TS", "D:\\Movie\\VIDEO_TS"},
        {DSLIB_SOURCE_AUDIO_CD, "R:\\", "R:\\VIDEO_TS", "R:\\"},
        {DSLIB_SOURCE_AUDIO_CD, "C:\\Discs\\Album", "C:\\Discs\\Album\\VIDEO_TS", "C:\\Discs\\Album"},
    };
    // As no start is reported, each round converts anew, and ClearJobs keeps the count at one job.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.itemPath);
        entry.m_sourceKind = test.kind;
        entry.m_strPath = test.scanned;
        DvdRunRequest request = MakeRequest(folder.Path());
        request.readingPath = test.readingPath;
        run.Convert(request);
        ASSERT_EQ(1u, converter.jobs.size());
        ASSERT_EQ(1u, converter.jobs[0].items.size());
        // A DVD item takes the request's reading path, a CD item the path stored in the entry,
        // whatever reading path the page formed.
        EXPECT_EQ(test.itemPath, converter.jobs[0].items[0].sourcePath);
        EXPECT_TRUE(IsEqualGUID(test.kind, converter.jobs[0].items[0].sourceKind));
    }
}

TEST_F(ExtractionRun, ShowsTheRunningStateProgressAndTheEnd)
{
    StartRun();
    EXPECT_STREQ("&Stop", view.convertText);
    EXPECT_FALSE(view.inputsEnabled);
    EXPECT_TRUE(view.statisticsShown);
    EXPECT_TRUE(view.timerRunning);
    EXPECT_STREQ("00:00:00", view.labels[kDvdElapsedLabel]);
    EXPECT_STREQ("00:00:00", view.labels[kDvdRemainingLabel]);
    EXPECT_STREQ("0.0 MB", view.labels[kDvdTotalSizeLabel]);
    EXPECT_STREQ("", view.labels[kDvdCurrentFileLabel]);

    DSLibDvdAudioProgress progress = {};
    // Overall progress is in thousandths, so 505 shows as 50 percent.
    progress.overallProgress = 505;
    // The index counts from 0, so 1 of 3 shows as file 2/3.
    progress.jobIndex = 1;
    progress.jobCount = 3;
    // 1572864 / 1048576 gives 1.5 MB, and the total below, 3250586 bytes, gives 3.1 MB.
    progress.jobOutputSize = 1572864;
    progress.outputSizeSoFar = 3 * 1048576 + 104858;
    std::strcpy(progress.jobName, "C:\\out\\02-Two.mp3");
    std::async(std::launch::async, [&] { return converter.CallProgress(progress); }).get();
    EXPECT_TRUE(view.labels[kDvdCurrentFileLabel].IsEmpty()) << "the worker only posts";
    view.Deliver(run);
    EXPECT_STREQ("C:\\out\\02-Two.mp3 (Output size: 1.5 MB; file 2/3)", view.labels[kDvdCurrentFileLabel]);
    EXPECT_STREQ("3.1 MB", view.labels[kDvdTotalSizeLabel]);
    EXPECT_EQ(50, view.progress);
    // The fake view only notes that a timer was started, so the test makes the tick itself.
    run.OnStatisticsTimer();
    EXPECT_STREQ("00:00:00", view.labels[kDvdElapsedLabel]);
    EXPECT_STREQ("00:00:00", view.labels[kDvdRemainingLabel]) << "no time has passed";

    std::async(std::launch::async, [this] { return converter.CallEnd(); }).get();
    EXPECT_TRUE(view.messages.empty()) << "the worker shows nothing";
    view.Deliver(run);
    ASSERT_EQ(1u, view.messages.size());
    EXPECT_STREQ("Conversion completed", view.messages[0].text);
    EXPECT_EQ(UINT(MB_OK | MB_ICONINFORMATION), view.messages[0].type);
    ExpectIdle();
    EXPECT_STREQ("00:00:00", view.labels[kDvdElapsedLabel]);
    // The progress report had filled this label, so the end must have cleared it.
    EXPECT_STREQ("", view.labels[kDvdCurrentFileLabel]);
    EXPECT_EQ(std::string(CDvdExtractionLog::kFirstLine) + "\r\n", LogText());
}

TEST_F(ExtractionRun, ErrorsAreLoggedAskedAndSummed)
{
    struct Case
    {
        LPCSTR name;
        bool skipMessages;
        int answer;      // to the question about the error and to the summary
        bool continues;  // the error callback's answer
        // Two questions and the summary make 3. With messages skipped, the summary is left out
        // too.
        size_t boxes;
    };
    const Case cases[] = {
        {"go on and see the log", false, IDYES, true, 3},
        {"cancel, no log", false, IDNO, false, 3},
        {"no messages", true, IDYES, true, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        view.messages.clear();
        view.openedLogs.clear();
        view.answer = [&](LPCSTR, UINT) { return test.answer; };
        run.SetSkipErrorMessages(test.skipMessages);
        // One run serves all cases, so each must end idle; otherwise this Convert would be taken
        // as a stop.
        StartRun();

        std::vector<HRESULT> answers;
        for (LPCSTR file : {"C:\\out\\01-One.mp3", "C:\\out\\02-Two.mp3"}) {
            // The error callback blocks until the question is answered on this thread. So its
            // result is kept as a future while codes are delivered, since waiting for it at once
            // would hang.
            auto answer = std::async(std::launch::async,
                                     [&] { return converter.CallError(MakeError(file, E_FAIL, "Unspecified error")); });
            ASSERT_TRUE(view.DeliverUntil(
                run, [&] { return answer.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }));
            answers.push_back(answer.get());
        }
        // After a cancel, the second error is still asked about and gets the same failing answer.
        for (HRESULT answer : answers)
            EXPECT_EQ(test.continues, SUCCEEDED(answer));
        std::async(std::launch::async, [this] { return converter.CallEnd(); }).get();
        view.Deliver(run);

        // Just two errors in every round: the log of the round before is ours, so it is replaced
        // and not continued.
        EXPECT_EQ(std::string(CDvdExtractionLog::kFirstLine) +
                      "\r\nError creating file C:\\out\\01-One.mp3. Reason: 0x80004005 (Unspecified error)\r\n"
                      "Error creating file C:\\out\\02-Two.mp3. Reason: 0x80004005 (Unspecified error)\r\n",
                  LogText());
        // A question per error, then the summary.
        ASSERT_EQ(test.boxes, view.messages.size());
        if (test.boxes) {
            EXPECT_STREQ("Error occurred while processing file C:\\out\\01-One.mp3. Reason: 0x80004005 "
                         "(Unspecified error). Do you want to continue?",
                         view.messages[0].text);
            EXPECT_EQ(UINT(MB_YESNO | MB_ICONERROR), view.messages[0].type);
            EXPECT_EQ(0, view.messages[1].text.Find("Error occurred while processing file C:\\out\\02-Two.mp3."));
            EXPECT_STREQ("2 error(s) occurred. Do you want to see the log file?", view.messages.back().text);
            EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION), view.messages.back().type);
        }
        // The same answer goes to the summary, so the log opens only for IDYES and only when
        // messages are shown.
        EXPECT_EQ(test.answer == IDYES && !test.skipMessages ? 1u : 0u, view.openedLogs.size());
        if (!view.openedLogs.empty()) {
            EXPECT_STREQ(folder / "log.txt", view.openedLogs[0]);
        }
        ExpectIdle();
    }
}

TEST_F(ExtractionRun, StopAnswersAWaitingQuestionAndShowsNoSummary)
{
    StartRun();
    // Declared before the future, whose destructor waits for the thread, so the watchdog also
    // covers that wait.
    testsupport::Watchdog watchdog("a stop while the worker asks", 20000);
    auto answer = std::async(std::launch::async, [this] {
        const HRESULT result = converter.CallError(MakeError("C:\\out\\01-One.mp3", E_FAIL, "Unspecified error"));
        // The end is reported on the same thread before the result is returned, so its code is
        // already queued once the answer is there.
        converter.CallEnd();
        return result;
    });
    // The question is posted but not delivered, so the stop comes before any box.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return view.HasPosted(kDvdRunQuestion); }));
    run.Convert(MakeRequest(folder.Path()));  // "&Stop"
    EXPECT_TRUE(FAILED(answer.get())) << "the question is withdrawn: the run is cancelled";
    // Delivers the question and the end that were still queued; after a stop, neither may show a
    // box.
    view.Deliver(run);
    EXPECT_TRUE(view.messages.empty());
    ExpectIdle();
    EXPECT_EQ(1u, converter.jobs.size()) << "a stop builds no jobs";
}

TEST_F(ExtractionRun, GoingAwayAnswersAWaitingQuestion)
{
    // A run of its own that the test can destroy early. The converter keeps one callback of each
    // kind, so the calls below reach the run that registered last.
    auto own = std::make_unique<CDvdExtractionRun>(converter, view);
    own->Convert(MakeRequest(folder.Path()));
    std::async(std::launch::async, [this] { return converter.CallStart(); }).get();
    view.Deliver(*own);
    testsupport::Watchdog watchdog("a run that goes while the worker asks", 20000);
    auto answer = std::async(std::launch::async, [this] {
        return converter.CallError(MakeError("C:\\out\\01-One.mp3", E_FAIL, "Unspecified error"));
    });
    ASSERT_TRUE(testsupport::PumpUntil([&] { return view.HasPosted(kDvdRunQuestion); }));
    // The worker is still inside the run's error callback here. The destructor must give it a
    // failing answer before the run's memory goes. The question stays queued, as there is no run
    // left to deliver it to.
    own.reset();
    EXPECT_TRUE(FAILED(answer.get()));
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(ExtractionRun, ATitleTooLongForAPathIsCutNotRefused)
{
    DvdRunRequest request = MakeRequest(folder.Path());
    request.titles[0].title = std::string(300, 'x').c_str();
    run.Convert(request);
    EXPECT_EQ("Start", converter.calls.back());
    ASSERT_EQ(1u, converter.jobs.size());
    // The request names no artist or album, so the file lies directly in the folder and its name
    // starts with the number.
    EXPECT_EQ(0u, converter.jobs[0].destination.find(std::string(folder / "01-xxx")));
    // MAX_PATH counts the closing null, so the path may have at most 259 characters.
    EXPECT_LT(converter.jobs[0].destination.size(), static_cast<size_t>(MAX_PATH));
    std::async(std::launch::async, [this] { return converter.CallStart(); }).get();
    // Start and end are both queued before anything is delivered, and the run must take them in
    // that order.
    std::async(std::launch::async, [this] { return converter.CallEnd(); }).get();
    view.Deliver(run);
    ASSERT_EQ(1u, view.messages.size());
    EXPECT_STREQ("Conversion completed", view.messages[0].text);
    // Cutting the name does not count as an error, so nothing is logged.
    EXPECT_EQ(std::string(CDvdExtractionLog::kFirstLine) + "\r\n", LogText());
}

TEST_F(ExtractionRun, IsBusyWhileItGoesAndWhileItsMessagesShow)
{
    run.Convert(MakeRequest(""));
    ASSERT_EQ(1u, view.messages.size());
    // The flag was copied as the box opened; by now it is off again, as the next check shows.
    EXPECT_TRUE(view.messages[0].busy) << "the refusal";
    EXPECT_FALSE(view.busy);

    StartRun();
    EXPECT_TRUE(view.busy);
    std::async(std::launch::async, [this] { return converter.CallEnd(); }).get();
    view.Deliver(run);
    // The refusal is still in the list, so the summary is the second message.
    ASSERT_EQ(2u, view.messages.size());
    EXPECT_TRUE(view.messages[1].busy) << "the summary";
    EXPECT_FALSE(view.busy);
}

TEST_F(ExtractionRun, ACheckedTitleTooShortToExtractIsAnErrorInTheLog)
{
    DvdRunRequest request = MakeRequest(folder.Path());
    // 10 seconds is below the limit of 15, so the only checked title gives no job.
    request.titles[0].end = 10 * kSecond;
    run.Convert(request);
    EXPECT_TRUE(converter.jobs.empty());
    // The summary comes from Convert itself: no worker started and no code was delivered.
    ASSERT_EQ(1u, view.messages.size());
    EXPECT_STREQ("1 error(s) occurred. Do you want to see the log file?", view.messages[0].text);
    EXPECT_EQ(std::string(CDvdExtractionLog::kFirstLine) +
                  "\r\nFile 01-Disc not created. Reason: shorter than 15 seconds\r\n",
              LogText());
}
