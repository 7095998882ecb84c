// The batch encoder's run over writers and sources that build nothing: job
// checks, passes, failures, cancels, progress figures and the records.
#include "support/TempFolder.h"
#include "support/WaveFile.h"

#include "BatchEncoderFakes.h"

#include "BECmFormatSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <cstring>
#include <thread>
#include <type_traits>

using namespace betest;

namespace {

// The container family a source chose and the container a writer writes are
// numbered differently (4 is ASF on one side, MP4 on the other): neither is
// ever taken for the other, nor a bare number for a written container.
static_assert(!std::is_convertible_v<BESourceContainer, BEContainerFormat>);
// The trait tests implicit conversion alone, so an explicit cast between these types is not ruled
// out here.
static_assert(!std::is_convertible_v<BESourceContainer, long>);
static_assert(!std::is_convertible_v<long, BEContainerFormat>);

// Times are counted in DirectShow's units of 100 nanoseconds, 10,000,000 to the second.
constexpr LONGLONG kSecond = 10000000;

// What the callbacks saw, and what they answer.
struct Observer
{
    // Guards errors and reports, which the encoder's worker fills while the test's thread may be
    // reading. The started count and the final result are atomics and need no lock.
    std::mutex lock;
    std::vector<BEErrorInfo> errors;
    std::vector<BEProgressInfo> reports;
    std::atomic<int> startedCalls{0};
    // E_PENDING stands until the finished callback comes, so a run that never reported its end
    // cannot pass for S_OK or for the S_FALSE of a cancelled run.
    std::atomic<HRESULT> finishedResult{E_PENDING};
    // S_OK lets the run go on to the next job after an error; E_ABORT cancels what is left of it.
    HRESULT errorAnswer = S_OK;
    HRESULT progressAnswer = S_OK;
    // Lowest job index that gets progressAnswer. With 1, the report of job 0 is answered S_OK and
    // a cancel can first happen in job 1.
    long answerFromJob = 0;  // earlier jobs' reports are answered S_OK
    // Window that gets a message from within the progress callback; null sends none.
    HWND sendTo = nullptr;

    void Attach(CDSLibBatchEncoder& encoder)
    {
        // The callbacks are lambdas without captures, so the observer travels as their user value.
        // Its address must stay good for as long as the encoder may call, which means it may
        // neither move nor die before the encoder.
        const LONG_PTR self = reinterpret_cast<LONG_PTR>(this);
        encoder.SetStartedCallback(
            [](HRESULT, LONG_PTR user) {
                ++reinterpret_cast<Observer*>(user)->startedCalls;
                return S_OK;
            },
            self);
        encoder.SetFinishedCallback(
            [](HRESULT result, LONG_PTR user) {
                reinterpret_cast<Observer*>(user)->finishedResult = result;
                return S_OK;
            },
            self);
        encoder.SetErrorCallback(
            [](BEErrorInfo info, LONG_PTR user) {
                auto* observer = reinterpret_cast<Observer*>(user);
                std::lock_guard<std::mutex> hold(observer->lock);
                observer->errors.push_back(info);
                return observer->errorAnswer;
            },
            self);
        encoder.SetProgressCallback(
            [](BEProgressInfo info, LONG_PTR user) {
                auto* observer = reinterpret_cast<Observer*>(user);
                // SendMessage returns only when the window's thread has handled the message. It
                // comes before the lock and before the report is stored, so a stored report proves
                // that the message was served, and the lock is not held during the wait.
                if (observer->sendTo)
                    SendMessage(observer->sendTo, WM_NULL, 0, 0);
                std::lock_guard<std::mutex> hold(observer->lock);
                observer->reports.push_back(info);
                return info.jobIndex >= observer->answerFromJob ? observer->progressAnswer : S_OK;
            },
            self);
    }

    std::vector<std::string> Messages()
    {
        std::lock_guard<std::mutex> hold(lock);
        std::vector<std::string> messages;
        for (const BEErrorInfo& error : errors)
            messages.push_back(error.message);
        return messages;
    }
};

// Googletest builds a new fixture for every test, so script, job list and recorded calls start
// empty each time. Tests fill the script after the encoder exists but before they start it, since
// the worker reads it during the run.
class BatchEncoderRun : public testing::Test
{
protected:
    BatchEncoderRun() : encoder(std::make_unique<FakeParts>(script)) { observer.Attach(encoder); }

    // Starts the run and waits for its end.
    void RunToEnd()
    {
        // An ASSERT in this helper leaves only the helper, not the test that called it, so the
        // checks after RunToEnd still execute when the run did not start or end.
        ASSERT_EQ(S_OK, encoder.Start());
        // Polls for up to 2000 times 10 ms, about 20 seconds, so a worker that hangs fails the
        // test instead of blocking it.
        for (int wait = 0; wait < 2000 && encoder.IsThreadRunning(); ++wait)
            Sleep(10);
        ASSERT_FALSE(encoder.IsThreadRunning());
    }

    // The encoder goes first, so its worker never calls a dead observer.
    Script script;
    Observer observer;
    CDSLibBatchEncoder encoder;
};

}  // namespace

// Each case breaks one thing in a job that is otherwise complete, so the result code belongs to
// that fault alone. Missing settings give E_FAIL, while settings of the wrong class give
// E_INVALIDARG.
TEST_F(BatchEncoderRun, RefusesJobsItCannotRun)
{
    struct Case
    {
        const char* what;
        HRESULT expected;
        std::function<void(CDSLibBEJobEntry&)> change;
    };
    const Case cases[] = {
        {"no source", E_INVALIDARG, [](CDSLibBEJobEntry& job) { job.RemoveAllSources(); }},
        {"no destination", E_INVALIDARG, [](CDSLibBEJobEntry& job) { job.SetFileName(""); }},
        {"two sources", E_INVALIDARG, [](CDSLibBEJobEntry& job) { job.AddSource(*job.GetSource(0)); }},
        {"two segments", E_INVALIDARG,
         [](CDSLibBEJobEntry& job) { job.GetSource(0)->AddSegment(*job.GetSource(0)->GetSegment(0)); }},
        {"no settings", E_FAIL, [](CDSLibBEJobEntry& job) { job.m_FormatSettings.Clear(); }},
        {"settings of another class", E_INVALIDARG,
         [](CDSLibBEJobEntry& job) {
             CDSLibBECmFileFormatSettings settings;
             job.SetFormatSettings(&settings.m_CmVideo);
         }},
    };
    for (const Case& test : cases) {
        // A fresh job for each case keeps one case's damage out of the next.
        CDSLibBEJobEntry job = MakeJob(0, "C:\\out\\a.avi", kSecond);
        test.change(job);
        EXPECT_EQ(test.expected, encoder.AddJob(job)) << test.what;
    }
    // No refused job may stay in the list. With the list empty, Start refuses as well, and Stop
    // answers S_FALSE because there is nothing to stop.
    EXPECT_EQ(0, encoder.GetJobCount());
    EXPECT_EQ(E_INVALIDARG, encoder.Start());
    EXPECT_EQ(S_FALSE, encoder.Stop());
}

TEST_F(BatchEncoderRun, MeasuresItsOwnCopyOfAJobOfUnknownLength)
{
    testsupport::TempFolder folder;
    const CString wave = folder / "tone.wav";
    // 44100 * 3 / 2 is 66150 sample frames, which at 44100 per second last one and a half seconds.
    // That is the length the encoder has to find by itself.
    ASSERT_TRUE(testsupport::WriteFileBytes(wave, testsupport::MakeWaveFile(2, 44100, 44100 * 3 / 2)));
    // The length of -1 means unknown, and the job's segments are removed below, so nothing but the
    // wave file can tell how long it is.
    CDSLibBEJobEntry job = MakeJob(104, "C:\\out\\a.wav", -1);
    job.GetSource(0)->sFileName = static_cast<LPCSTR>(wave);
    job.GetSource(0)->RemoveAllSegments();
    ASSERT_EQ(S_OK, encoder.AddJob(job));
    // The caller's job is left as it was, still without segments and with length -1. The measured
    // length shows up only in the progress figures of the run.
    EXPECT_EQ(0, job.GetSource(0)->GetSegmentCount());
    EXPECT_EQ(-1, job.GetLength());

    encoder.SetProgressInterval(1);
    observer.progressAnswer = E_ABORT;
    // An empty event list makes a pass that does not complete by itself, so the run lasts until
    // its first report, whose E_ABORT ends it. This is what makes the count of exactly one report
    // certain.
    script.segmentEvents.push_back({});
    script.position = kSecond * 3 / 4;
    RunToEnd();
    ASSERT_EQ(1u, observer.reports.size());
    // Three quarters of a second of one and a half.
    EXPECT_EQ(500, observer.reports[0].overallPermille);
    EXPECT_STREQ(static_cast<LPCSTR>(wave), observer.reports[0].sourceFile);
}

TEST_F(BatchEncoderRun, RunsEachPassOfATwoPassJobAndFinishesOnce)
{
    // The last two arguments ask for two passes and for an audio stream, which is why the log has
    // SetPass 2 and a second AddStream.
    CDSLibBEJobEntry job = MakeJob(4, "C:\\out\\a.mp4", kSecond, true, true);
    ASSERT_EQ(S_OK, encoder.AddJob(job));
    RunToEnd();
    EXPECT_EQ(S_OK, observer.finishedResult.load());
    EXPECT_EQ(1, observer.startedCalls.load());
    // One writer and one source serve both passes: the streams are added and the file opened once,
    // while Connect, BuildPass and the segment start are repeated. SetPass 1 has to come before
    // Open, Finish only after the second pass, and the source is released last.
    const std::vector<std::string> expected = {
        "writer 4",         "AddStream",   "AddStream audio",
        "source",           "SetPass 1",   "Open C:\\clips\\in.avi track 0 (0,-1,0) (1,128,0)",
        "Connect",          "BuildPass 1", "OnSegmentStart 0",
        "SetPass 2",        "Connect",     "BuildPass 2",
        "OnSegmentStart 0", "Finish",      "~source"};
    EXPECT_EQ(expected, script.Calls());
    EXPECT_TRUE(observer.errors.empty());
    // The end of a run empties the job list, so a second Start has nothing to do and is refused
    // with E_INVALIDARG.
    EXPECT_EQ(0, encoder.GetJobCount());
    EXPECT_EQ(BE_STATE_ENDED, encoder.GetState());
    EXPECT_EQ(E_INVALIDARG, encoder.Start());
}

TEST_F(BatchEncoderRun, AFailedPassSkipsTheLaterPassesAndLeavesTheFileUnfinished)
{
    struct Case
    {
        const char* what;
        std::vector<long> events;
        HRESULT buildPass;
        const char* message;
        HRESULT hr;
        // Result of moving to the segment. The default lets the cases that fail elsewhere leave it
        // out.
        HRESULT setSegment = S_OK;
    };
    const Case cases[] = {
        {"user abort", {EC_USERABORT}, S_OK, kBEConversionAborted, E_ABORT},
        {"three error aborts", {EC_ERRORABORT, EC_ERRORABORT, EC_ERRORABORT}, S_OK, kBEConversionAborted, E_FAIL},
        {"an error abort and silence", {EC_ERRORABORT}, S_OK, kBEConversionAborted, E_FAIL},
        {"a pass that cannot connect", {}, VFW_E_CANNOT_CONNECT, kBEConnectFailed, VFW_E_CANNOT_CONNECT},
        {"a segment the graph cannot seek to", {}, S_OK, kBEConnectFailed, E_NOTIMPL, E_NOTIMPL},
    };
    for (const Case& test : cases) {
        // Script and observer are declared before the encoder and so are destroyed after it, the
        // same order the fixture keeps.
        Script caseScript;
        Observer caseObserver;
        CDSLibBatchEncoder caseEncoder(std::make_unique<FakeParts>(caseScript));
        caseObserver.Attach(caseEncoder);
        caseEncoder.SetProgressInterval(1);
        // One result is queued here and one for the segment below. The first job uses them up, and
        // the second job runs without a planned failure.
        caseScript.buildPassResults.push_back(test.buildPass);
        caseScript.segmentResults.push_back(test.setSegment);
        // An empty list must not be queued: it would stand for a pass without events that waits,
        // not for a pass that ends normally.
        if (!test.events.empty())
            caseScript.segmentEvents.push_back(test.events);
        // The first job has two passes, so the missing BuildPass 2 shows that its failure skipped
        // the rest.
        CDSLibBEJobEntry first = MakeJob(0, "C:\\out\\a.avi", kSecond, true);
        CDSLibBEJobEntry second = MakeJob(0, "C:\\out\\b.avi", kSecond);
        ASSERT_EQ(S_OK, caseEncoder.AddJob(first));
        ASSERT_EQ(S_OK, caseEncoder.AddJob(second));
        ASSERT_EQ(S_OK, caseEncoder.Start());
        for (int wait = 0; wait < 2000 && caseEncoder.IsThreadRunning(); ++wait)
            Sleep(10);
        ASSERT_FALSE(caseEncoder.IsThreadRunning()) << test.what;

        // A failed job does not make the run fail. The finished callback still gets S_OK, and the
        // failure is told through the error callback alone.
        EXPECT_EQ(S_OK, caseObserver.finishedResult.load()) << test.what;
        ASSERT_EQ(1u, caseObserver.errors.size()) << test.what;
        EXPECT_STREQ(test.message, caseObserver.errors[0].message) << test.what;
        EXPECT_EQ(test.hr, caseObserver.errors[0].hr) << test.what;
        EXPECT_STREQ("C:\\out\\a.avi", caseObserver.errors[0].destinationFile) << test.what;
        EXPECT_EQ(0, caseScript.Count("BuildPass 2")) << test.what;
        // Only the second job is finished.
        EXPECT_EQ(1, caseScript.Count("Finish")) << test.what;
        // A job with a single pass builds it under number 0, so this call can only come from the
        // second job.
        EXPECT_EQ(1, caseScript.Count("BuildPass 0")) << test.what;
    }
}

TEST_F(BatchEncoderRun, TheJobListIsClosedFromStartOnBeforeTheWorkerRuns)
{
    CDSLibBEJobEntry job = MakeJob(0, "C:\\out\\a.avi", kSecond);
    CDSLibBEJobEntry late = MakeJob(0, "C:\\out\\late.avi", kSecond);
    ASSERT_EQ(S_OK, encoder.AddJob(job));
    ASSERT_EQ(S_OK, encoder.Start());
    // These calls follow Start directly, when the worker may not have run yet. Start itself
    // therefore has to close the list before it returns; leaving that to the worker would open a
    // gap for late jobs.
    EXPECT_EQ(E_ACCESSDENIED, encoder.AddJob(late));
    EXPECT_EQ(E_ACCESSDENIED, encoder.RemoveAllJobs());
    for (int wait = 0; wait < 2000 && encoder.IsThreadRunning(); ++wait)
        Sleep(10);
    ASSERT_FALSE(encoder.IsThreadRunning());
    EXPECT_EQ(1, script.Count("Finish"));
    EXPECT_EQ(S_OK, encoder.AddJob(late)) << "the next run takes jobs again";
}

TEST_F(BatchEncoderRun, CallsFromSeveralThreadsLeaveAConsistentState)
{
    // The runs as the worker tells them, and states it saw that its run
    // should not have.
    struct Runs
    {
        // Both callbacks below get the address of this local struct, so no run may outlast the
        // test body.
        CDSLibBatchEncoder* encoder;
        std::atomic<int> started{0};
        std::atomic<int> finished{0};
        std::atomic<int> wrongStates{0};
    } runs{&encoder};
    // This and the next call replace the observer's started and finished callbacks; its error and
    // progress callbacks stay in place.
    encoder.SetStartedCallback(
        [](HRESULT, LONG_PTR user) {
            auto* runs = reinterpret_cast<Runs*>(user);
            if (runs->encoder->GetState() != BE_STATE_RUNNING)
                ++runs->wrongStates;
            ++runs->started;
            return S_OK;
        },
        reinterpret_cast<LONG_PTR>(&runs));
    encoder.SetFinishedCallback(
        [](HRESULT, LONG_PTR user) {
            auto* runs = reinterpret_cast<Runs*>(user);
            // The state has to be "ended" before the finished callback is called, so a caller who
            // asks from there sees the run as over.
            if (runs->encoder->GetState() != BE_STATE_ENDED)
                ++runs->wrongStates;
            ++runs->finished;
            return S_OK;
        },
        reinterpret_cast<LONG_PTR>(&runs));

    std::atomic<int> acceptedStarts{0};
    std::atomic<int> changedDuringARun{0};
    std::atomic<int> stopFailures{0};
    // A change of the job list accepted while one run lasted from before the
    // call to after it. A run has ended once its state is "ended", also
    // while its finished callback still runs.
    const auto running = [&] { return encoder.GetState() == BE_STATE_RUNNING; };
    // Counts an accepted change only if one and the same run surrounds the call. With 5 started
    // and 4 finished on both sides and the state running, the fifth run lasted throughout and the
    // change was wrong. If the counters moved, the change may have fallen between two runs and is
    // let pass. Equal counters before the call mean a run not yet announced, which is not judged
    // either.
    const auto change = [&](const std::function<HRESULT()>& call) {
        const int startedBefore = runs.started;
        const int finishedBefore = runs.finished;
        const bool runningBefore = running();
        const HRESULT hr = call();
        if (hr == S_OK && runningBefore && running() && startedBefore > finishedBefore &&
            runs.started == startedBefore && runs.finished == finishedBefore)
            ++changedDuringARun;
    };
    // AddJob copies the job under the encoder's lock.
    CDSLibBEJobEntry shared = MakeJob(0, "C:\\out\\a.avi", kSecond);
    // Each thread takes 200 steps from its own offset, so the four begin with a different call
    // each: add, start, stop, remove. Together they make 200 calls of each kind.
    const auto caller = [&](int first) {
        for (int step = first; step < first + 200; ++step) {
            switch (step % 4) {
            case 0:
                change([&] { return encoder.AddJob(shared); });
                break;
            case 1:
                // Start may rightly be refused here, with a run under way or an empty list. Only
                // accepted starts are counted, to be matched with the callbacks.
                if (encoder.Start() == S_OK)
                    ++acceptedStarts;
                break;
            case 2:
                // S_FALSE, the answer when nothing runs, is a success code and does not count as a
                // failure.
                if (FAILED(encoder.Stop()))
                    ++stopFailures;
                break;
            default:
                change([&] { return encoder.RemoveAllJobs(); });
                break;
            }
        }
    };
    std::vector<std::thread> callers;
    for (int first = 0; first < 4; ++first)
        callers.emplace_back(caller, first);
    for (std::thread& thread : callers)
        thread.join();
    // The last accepted run may still be going after the threads have joined, and its finished
    // callback has to arrive before the counts are compared.
    for (int wait = 0; wait < 2000 && encoder.IsThreadRunning(); ++wait)
        Sleep(10);
    ASSERT_FALSE(encoder.IsThreadRunning());

    // Without one accepted start the equalities below would hold at zero and prove nothing.
    EXPECT_GT(acceptedStarts.load(), 0);
    // Every accepted start owes exactly one started and one finished callback, also when Stop cut
    // the run short.
    EXPECT_EQ(acceptedStarts.load(), runs.started.load());
    EXPECT_EQ(acceptedStarts.load(), runs.finished.load());
    EXPECT_EQ(0, runs.wrongStates.load());
    EXPECT_EQ(0, changedDuringARun.load());
    EXPECT_EQ(0, stopFailures.load());
    EXPECT_EQ(BE_STATE_ENDED, encoder.GetState());

    // The encoder takes the next run as if nothing had happened.
    ASSERT_EQ(S_OK, encoder.RemoveAllJobs());
    CDSLibBEJobEntry job = MakeJob(0, "C:\\out\\last.avi", kSecond);
    ASSERT_EQ(S_OK, encoder.AddJob(job));
    RunToEnd();
    EXPECT_EQ(acceptedStarts.load() + 1, runs.finished.load());
    // The count covers the latest run only; jobs finished in the runs before it are not added.
    EXPECT_EQ(1, encoder.GetFinishedJobCount());
    EXPECT_EQ(BE_STATE_ENDED, encoder.GetState());
}

TEST_F(BatchEncoderRun, AContainerWithoutWriterIsReportedAndTheNextJobRuns)
{
    // The fakes have no writer for container 2. The error is answered S_OK, so the run goes on to
    // the second job.
    CDSLibBEJobEntry mpeg = MakeJob(2, "C:\\out\\a.mpg", kSecond);
    CDSLibBEJobEntry avi = MakeJob(0, "C:\\out\\b.avi", kSecond);
    ASSERT_EQ(S_OK, encoder.AddJob(mpeg));
    ASSERT_EQ(S_OK, encoder.AddJob(avi));
    RunToEnd();
    ASSERT_EQ(1u, observer.errors.size());
    EXPECT_EQ(E_NOTIMPL, observer.errors[0].hr);
    EXPECT_STREQ(kBECreateWriterFailed, observer.errors[0].message);
    EXPECT_EQ(1, script.Count("Finish"));
}

TEST_F(BatchEncoderRun, ARefusedStreamIsReportedAndARefusedReportCancels)
{
    script.audioStreamResult = E_FAIL;
    observer.errorAnswer = E_ABORT;
    // Only the first job has an audio stream, the one the script refuses.
    CDSLibBEJobEntry first = MakeJob(0, "C:\\out\\a.avi", kSecond, false, true);
    CDSLibBEJobEntry second = MakeJob(0, "C:\\out\\b.avi", kSecond);
    ASSERT_EQ(S_OK, encoder.AddJob(first));
    ASSERT_EQ(S_OK, encoder.AddJob(second));
    RunToEnd();
    EXPECT_EQ(std::vector<std::string>{kBEStreamRefused}, observer.Messages());
    // S_FALSE tells a cancelled run from a completed one. The single "writer 0" below shows that
    // the second job was not even begun.
    EXPECT_EQ(S_FALSE, observer.finishedResult.load());
    EXPECT_EQ(1, script.Count("writer 0"));
}

TEST_F(BatchEncoderRun, ProgressCountsEarlierJobsAndHalvesTwoPasses)
{
    encoder.SetProgressInterval(1);
    observer.progressAnswer = E_ABORT;
    // The first job's closing report must be answered S_OK, or the run would be cancelled before
    // the second job.
    observer.answerFromJob = 1;
    // The first job and the second's analysis pass complete; its second pass
    // waits for a report, which cancels.
    script.segmentEvents.push_back({EC_COMPLETE});
    script.segmentEvents.push_back({EC_COMPLETE});
    script.segmentEvents.push_back({});
    script.position = kSecond;
    script.bytesWritten = 5000;
    CDSLibBEJobEntry first = MakeJob(0, "C:\\out\\a.avi", 2 * kSecond);
    CDSLibBEJobEntry second = MakeJob(0, "C:\\out\\b.avi", 4 * kSecond, true);
    ASSERT_EQ(S_OK, encoder.AddJob(first));
    ASSERT_EQ(S_OK, encoder.AddJob(second));
    RunToEnd();
    // The first job ended before a period passed: one report at its end.
    ASSERT_EQ(2u, observer.reports.size());
    EXPECT_EQ(0, observer.reports[0].jobIndex);
    // The script's position stays at one second of the job's two, yet the closing report says
    // 1000: a completed job counts in full, whatever position was last read.
    EXPECT_EQ(1000, observer.reports[0].jobPermille);
    // Two of the six seconds in the run make 333.3 thousandths, cut to 333.
    EXPECT_EQ(333, observer.reports[0].overallPermille);
    EXPECT_STREQ("C:\\out\\a.avi", observer.reports[0].destinationFile);
    const BEProgressInfo& report = observer.reports[1];
    // Two seconds done, then half of the four for the analysis pass and half
    // of the one second into the second pass.
    EXPECT_EQ(750, report.overallPermille);
    // Half of four seconds plus half of one is 2.5 seconds of the job's four, or 625 thousandths.
    // For the run it is 2 + 2.5 of 6, or 750.
    EXPECT_EQ(625, report.jobPermille);
    EXPECT_EQ(1, report.jobIndex);
    EXPECT_EQ(2, report.jobCount);
    EXPECT_EQ(2, report.pass);
    EXPECT_EQ(2, report.passCount);
    EXPECT_EQ(5000, report.jobBytes);
    // The first job's bytes were counted at its end.
    EXPECT_EQ(10000, report.totalBytes);
    EXPECT_STREQ("C:\\out\\b.avi", report.destinationFile);
    EXPECT_EQ(1, report.isMediaFile);
    EXPECT_EQ(-1, report.reserved1);
    EXPECT_EQ(-1, report.reserved2);
    // The cancelled job's writer is still finished.
    EXPECT_EQ(S_FALSE, observer.finishedResult.load());
    // A cancel differs here from a failed pass, after which Finish is not called for that job.
    EXPECT_EQ(2, script.Count("Finish"));
}

TEST_F(BatchEncoderRun, TheProgressIntervalIsAtLeastATenth)
{
    const struct
    {
        long tenths;
        // The interval is given in tenths of a second and kept in milliseconds: 3 becomes 300.
        // Zero and negative values are raised to one tenth and still answered S_OK.
        DWORD periodMs;
    } cases[] = {{3, 300}, {1, 100}, {0, 100}, {-4, 100}};
    for (const auto& test : cases) {
        EXPECT_EQ(S_OK, encoder.SetProgressInterval(test.tenths));
        EXPECT_EQ(test.periodMs, encoder.GetProgressPeriodMs()) << test.tenths;
    }
}

TEST_F(BatchEncoderRun, TheProgressRecordHasItsFixedLayout)
{
    encoder.SetProgressInterval(1);
    observer.progressAnswer = E_ABORT;
    script.segmentEvents.push_back({});
    script.position = kSecond / 2;
    // The value needs more than 32 bits and its bytes all differ, so a field cut short or in
    // another byte order would show at offset 24.
    script.bytesWritten = 0x0102030405LL;
    CDSLibBEJobEntry job = MakeJob(0, "C:\\out\\a.avi", kSecond);
    ASSERT_EQ(S_OK, encoder.AddJob(job));
    RunToEnd();
    ASSERT_EQ(1u, observer.reports.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(&observer.reports[0]);
    // Copies the bytes out, so that a field can be read by offset without going through the
    // struct's own members.
    auto int32At = [&](size_t offset) {
        int32_t value;
        std::memcpy(&value, bytes + offset, 4);
        return value;
    };
    // The size is asserted before the offsets are read, which keeps every read below inside the
    // record.
    ASSERT_EQ(608u, sizeof(BEProgressInfo));
    EXPECT_EQ(500, int32At(0));                                                    // the run's thousandths
    EXPECT_EQ(500, int32At(4));                                                    // the job's
    EXPECT_EQ(1, int32At(20));                                                     // jobs in the run
    EXPECT_EQ(0, std::memcmp(bytes + 24, "\x05\x04\x03\x02\x01\x00\x00\x00", 8));  // the job's bytes
    EXPECT_STREQ("C:\\out\\a.avi", reinterpret_cast<const char*>(bytes + 40));
    // The destination path at 40 has 260 bytes before the source path at 300, and that again 260
    // before the field at 560.
    EXPECT_STREQ("C:\\clips\\in.avi", reinterpret_cast<const char*>(bytes + 300));
    EXPECT_EQ(1, int32At(560));  // a media file
    EXPECT_EQ(-1, int32At(572));
    EXPECT_EQ(-1, int32At(580));
    EXPECT_EQ(-1, int32At(596));  // one pass
    EXPECT_EQ(1, int32At(600));
}

TEST_F(BatchEncoderRun, StopAbortsTheWriterAndServesTheCallbacksMessages)
{
    // A progress callback that sends a message to the stopping thread.
    HWND window = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    observer.sendTo = window;
    encoder.SetProgressInterval(1);
    // The pass gets no events and the progress answers stay S_OK, so only Stop can end this run.
    script.segmentEvents.push_back({});
    CDSLibBEJobEntry job = MakeJob(0, "C:\\out\\a.avi", kSecond);
    ASSERT_EQ(S_OK, encoder.AddJob(job));
    ASSERT_EQ(S_OK, encoder.Start());
    for (int wait = 0; wait < 500 && observer.reports.empty(); ++wait) {
        MSG message;
        // PeekMessage also delivers messages sent from other threads. Without it the worker would
        // stay inside SendMessage and its report would not be stored.
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&message);
        Sleep(10);
    }
    ASSERT_FALSE(observer.reports.empty());
    // The worker may be inside SendMessage to this very thread when Stop is called. Stop has to
    // serve messages while it waits, or both threads would wait for each other.
    EXPECT_EQ(S_OK, encoder.Stop());
    EXPECT_FALSE(encoder.IsThreadRunning());
    EXPECT_GE(script.aborts, 1);
    EXPECT_EQ(BE_STATE_ENDED, encoder.GetState());
    EXPECT_EQ(S_FALSE, encoder.Stop());
    DestroyWindow(window);
}

TEST_F(BatchEncoderRun, DestroyingARunningEncoderEndsTheRunFirst)
{
    Script caseScript;
    caseScript.segmentEvents.push_back({});
    {
        CDSLibBatchEncoder running(std::make_unique<FakeParts>(caseScript));
        running.SetProgressInterval(1);
        CDSLibBEJobEntry job = MakeJob(0, "C:\\out\\a.avi", kSecond);
        ASSERT_EQ(S_OK, running.AddJob(job));
        ASSERT_EQ(S_OK, running.Start());
        // Gives the worker time to get into the pass, which does not end by itself, so the
        // destructor meets a run in progress.
        Sleep(200);
    }
    // The source is already released when the destructor has returned, so the worker no longer
    // uses the script.
    EXPECT_EQ(1, caseScript.Count("~source"));
}

TEST_F(BatchEncoderRun, TheErrorRecordHasItsFixedLayout)
{
    // Container 105 has no writer either, which is a short way to get one error record.
    CDSLibBEJobEntry job = MakeJob(105, "C:\\out\\a.m4a", kSecond);
    ASSERT_EQ(S_OK, encoder.AddJob(job));
    RunToEnd();
    ASSERT_EQ(1u, observer.errors.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(&observer.errors[0]);
    ASSERT_EQ(796u, sizeof(BEErrorInfo));
    EXPECT_EQ(0, std::memcmp(bytes, "\x01\x40\x00\x80", 4));  // E_NOTIMPL, little-endian
    // The system's text depends on the language of Windows, so the test only asks that there is
    // one.
    EXPECT_NE(0, bytes[4]);                                   // the system's text of E_NOTIMPL
    EXPECT_STREQ(kBECreateWriterFailed, reinterpret_cast<const char*>(bytes + 164));
    EXPECT_STREQ("C:\\out\\a.m4a", reinterpret_cast<const char*>(bytes + 244));
    // The destination path starts at 244 and has 260 bytes up to 504. The 292 bytes from there to
    // the end have to be zero, not leftover memory.
    for (size_t offset = 504; offset < 796; ++offset)
        ASSERT_EQ(0, bytes[offset]) << offset;
}

TEST_F(BatchEncoderRun, AnswersTheThreeCatalogues)
{
    for (const IID& iid :
         {IID_IBEDestFormatsEnumerator, IID_IBEVideoEncodersEnumerator, IID_IBEAudioEncodersEnumerator}) {
        IUnknown* answer = nullptr;
        EXPECT_EQ(S_OK, encoder.NonDelegatingQueryInterface(iid, reinterpret_cast<void**>(&answer)));
        EXPECT_NE(nullptr, answer);
    }
    // A null result pointer is refused before anything is written through it, even for IUnknown.
    EXPECT_EQ(E_POINTER, encoder.NonDelegatingQueryInterface(IID_IUnknown, nullptr));
    IBEVideoEncodersEnumerator* video = nullptr;
    encoder.NonDelegatingQueryInterface(IID_IBEVideoEncodersEnumerator, reinterpret_cast<void**>(&video));
    // Starts at zero, so the one expected below can only come from the call.
    long count = 0;
    EXPECT_EQ(S_OK, video->GetEncoderCount(0, &count));
    EXPECT_EQ(1, count);
}
