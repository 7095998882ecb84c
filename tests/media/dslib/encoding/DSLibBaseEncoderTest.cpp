/*
 * Follows an encoding job through its life: start, progress, completion, stop and destruction.
 * CTestEncoder streams a short tone into a gated sink, and a shut gate holds the stream so that a
 * test can look at a job that is known to be running. Reports arrive from the job through
 * callbacks or window messages, while the status and result records are shared with it and read
 * under their locks. The event trail keeps the order in which the run ended, was reported and lost
 * its writer. Final counts are mostly compared after the job was destroyed or stopped, because
 * both wait for the worker.
 */
#include "support/DShowTestGraph.h"

#include "EncoderTestJob.h"

#include <iterator>
#include <memory>
#include <string>

using testsupport::BuildMediaPath;

namespace {

// Generous limits: the machine may be busy.
constexpr DWORD kLimitMs = 20000;

std::wstring AudioPath(LPCSTR name)
{
    WCHAR wide[MAX_PATH * 2] = {};
    MultiByteToWideChar(CP_ACP, 0, BuildMediaPath(CString("audio\\") + name), -1, wide, std::size(wide));
    return wide;
}

// What the job reported through the callbacks.
struct Reports
{
    // A manual-reset event stays set after a wait, so a test that runs the job twice has to reset
    // it in between.
    Reports() : completed(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Reports() { CloseHandle(completed); }

    // Null where the order of events does not matter; the callback then adds nothing.
    EventTrail* trail = nullptr;
    HANDLE completed;
    std::atomic<int> completions{0};
    // -1 means that nothing was reported, which differs from the 0 of a run that was stopped
    // before its completion event.
    std::atomic<LONG> code{-1};
    std::atomic<int> progressReports{0};
    // The progress count at the moment of completion. If the final count is higher, progress was
    // still reported afterwards.
    std::atomic<int> progressAtCompletion{-1};
    // Progress reports hold the gate until this many have come.
    int reportsBeforeOpening = 0;
    // Null in tests that open the gate themselves; progress reports are then only counted.
    CGatedSink* sink = nullptr;
};

// Stores everything before it sets the event, because the waiting test reads the fields as soon as
// it wakes. The record's lock is held only while the code is copied.
void __stdcall OnCompletion(void* record, LONG_PTR user)
{
    auto* reports = reinterpret_cast<Reports*>(user);
    auto* result = static_cast<DSLibEncodeResult*>(record);
    {
        CAutoLock lock(result->lock);
        reports->code = result->completionCode;
    }
    reports->progressAtCompletion = reports->progressReports.load();
    if (reports->trail)
        reports->trail->Add("complete");
    ++reports->completions;
    SetEvent(reports->completed);
}

void __stdcall OnProgress(void*, LONG_PTR user)
{
    auto* reports = reinterpret_cast<Reports*>(user);
    // The comparison is for equality, so the gate is opened once, by the report that reaches the
    // number. With 3, the first two are only counted; with 0 it never matches, since the count is
    // at least 1 here.
    if (++reports->progressReports == reports->reportsBeforeOpening && reports->sink)
        reports->sink->OpenGate();
}

// A message-only window whose posted messages the test takes from the queue.
class MessageWindow
{
public:
    // Posted messages go to the queue of the thread that created the window, so Wait and Pending
    // have to be called on that same thread.
    MessageWindow()
        : m_window(CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr))
    {
    }
    ~MessageWindow() { DestroyWindow(m_window); }

    HWND Handle() const { return m_window; }
    // The next message of that id; false when none came within the limit.
    bool Wait(UINT message, MSG& received, DWORD limitMs = kLimitMs)
    {
        const DWORD start = GetTickCount();
        for (;;) {
            // The id serves as both ends of the filter range, so messages with other ids stay in
            // the queue.
            if (PeekMessageW(&received, m_window, message, message, PM_REMOVE))
                return true;
            // The unsigned difference stays right even when the tick count wraps around to zero.
            const DWORD spent = GetTickCount() - start;
            if (spent >= limitMs)
                return false;
            // Waits only for what is left of the limit: after 500 ms of 20000, another 19500. Any
            // posted message can end the wait, so the loop looks for the wanted one again.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, limitMs - spent, QS_POSTMESSAGE);
        }
    }
    // Whether a message of that id waits in the queue, without waiting.
    bool Pending(UINT message)
    {
        MSG received;
        return PeekMessageW(&received, m_window, message, message, PM_NOREMOVE) != FALSE;
    }

private:
    HWND m_window;
};

// Separate ids from the range reserved for applications, so a progress message is never taken for
// a completion.
constexpr UINT kCompletionMessage = WM_APP + 1;
constexpr UINT kProgressMessage = WM_APP + 2;

class EncodingJob : public testing::Test
{
protected:
    // A job on the PCM tone that writes into the sink.
    std::unique_ptr<CTestEncoder> MakeJob(IBaseFilter* sink, LPCSTR file = "pcm.wav")
    {
        // The job reports into the fixture's trail and records, so tests that run several jobs in
        // turn share them.
        auto job = std::make_unique<CTestEncoder>(sink, &trail, &status, &result);
        EXPECT_EQ(S_OK, job->CreateSource(0));
        EXPECT_EQ(S_OK, job->SetSourceFile(AudioPath(file).c_str(), 0));
        EXPECT_EQ(S_OK, job->CreateWriter(6));
        EXPECT_EQ(S_OK, job->SetOutputFile(L"C:\\out\\tone.wav", 0));
        return job;
    }
    // The returned ComPtr owns the sink; the raw pointer passed out is for steering the gate and
    // does not keep it alive.
    ComPtr<IBaseFilter> MakeSink(bool open, CGatedSink** sink = nullptr)
    {
        auto* filter = new CGatedSink(open);
        if (sink)
            *sink = filter;
        return ComPtr<IBaseFilter>(filter);
    }
    LONG State(CDSLibBaseEncoder& job)
    {
        LONG state = 0;
        EXPECT_EQ(S_OK, job.GetState(&state));
        return state;
    }
    bool WaitForCompletion(Reports& reports)
    {
        return WaitForSingleObject(reports.completed, kLimitMs) == WAIT_OBJECT_0;
    }
    // A job whose sink holds the stream until the test opens it; its
    // completion goes to the fixture's reports.
    std::unique_ptr<CTestEncoder> MakeHeldJob()
    {
        // The gate starts shut, so the stream cannot finish before the test opens it or ends the
        // job.
        sinkFilter = MakeSink(false, &sink);
        std::unique_ptr<CTestEncoder> job = MakeJob(sinkFilter.Get());
        reports.trail = &trail;
        job->SetCompletionCallback(&OnCompletion, reinterpret_cast<LONG_PTR>(&reports));
        return job;
    }

    // A job created in a test body is destroyed before these members, so its worker can use them
    // up to the very end.
    EventTrail trail;
    DSLibEncodeStatus status;
    DSLibEncodeResult result;
    Reports reports;
    CGatedSink* sink = nullptr;
    ComPtr<IBaseFilter> sinkFilter;
};

}  // namespace

TEST_F(EncodingJob, RunsToCompletionAndReportsOnceByTheRouteSetLast)
{
    enum Route { kCallback, kWindow, kWindowAfterCallback, kCallbackAfterWindow, kCallbackAndNullWindow };
    // The trail is not cleared between the routes, so the expected number of run ends grows by one
    // with each.
    size_t runs = 0;
    for (Route route : {kCallback, kWindow, kWindowAfterCallback, kCallbackAfterWindow, kCallbackAndNullWindow}) {
        SCOPED_TRACE(route);
        MessageWindow window;
        Reports reports;
        CGatedSink* sink = nullptr;
        ComPtr<IBaseFilter> sinkFilter = MakeSink(true, &sink);
        std::unique_ptr<CTestEncoder> job = MakeJob(sinkFilter.Get());
        const auto user = reinterpret_cast<LONG_PTR>(&reports);
        switch (route) {
        case kCallback:
            EXPECT_EQ(S_OK, job->SetCompletionCallback(&OnCompletion, user));
            break;
        case kWindow:
            EXPECT_EQ(S_OK, job->SetCompletionWindow(window.Handle(), kCompletionMessage));
            break;
        case kWindowAfterCallback:
            EXPECT_EQ(S_OK, job->SetCompletionCallback(&OnCompletion, user));
            // The window replaces the callback set before it; the callback must then stay silent.
            EXPECT_EQ(S_OK, job->SetCompletionWindow(window.Handle(), kCompletionMessage));
            break;
        case kCallbackAfterWindow:
            EXPECT_EQ(S_OK, job->SetCompletionWindow(window.Handle(), kCompletionMessage));
            EXPECT_EQ(S_OK, job->SetCompletionCallback(&OnCompletion, user));
            break;
        case kCallbackAndNullWindow:
            EXPECT_EQ(S_OK, job->SetCompletionCallback(&OnCompletion, user));
            // A refused setter must not disturb the route already set: completion still goes to
            // the callback.
            EXPECT_EQ(E_POINTER, job->SetCompletionWindow(nullptr, kCompletionMessage));
            break;
        }
        const bool byWindow = route == kWindow || route == kWindowAfterCallback;

        // The test writer answers S_FALSE for the output file, as the writer base does.
        EXPECT_TRUE(SUCCEEDED(job->Start()));
        if (byWindow) {
            MSG message;
            ASSERT_TRUE(window.Wait(kCompletionMessage, message));
            EXPECT_EQ(0u, message.wParam);
            // The message carries the result record itself, the same one a callback is given.
            EXPECT_EQ(reinterpret_cast<LPARAM>(&result), message.lParam);
        } else {
            ASSERT_TRUE(WaitForCompletion(reports));
        }
        job.reset();  // joins the worker: nothing more can be reported

        EXPECT_EQ(byWindow ? 0 : 1, reports.completions.load());
        // Wait has removed the expected message, so one still in the queue would be a second
        // report. For the callback routes it would be a report to a window that was replaced or
        // never set.
        EXPECT_FALSE(window.Pending(kCompletionMessage)) << "one message per run";
        CAutoLock lock(result.lock);
        EXPECT_EQ(EC_COMPLETE, result.completionCode);
        EXPECT_GE(result.elapsedSeconds, 0);
        EXPECT_LT(result.elapsedSeconds, static_cast<LONGLONG>(kLimitMs / 1000));
        // The tone is 8000 Hz mono with 2 bytes a sample: 16000 bytes a second for 2 seconds.
        EXPECT_EQ(32000, sink->Bytes()) << "every sample of the 2 s tone";
        EXPECT_EQ(++runs, trail.Count("run end")) << "once per run";
    }
}

TEST_F(EncodingJob, ReportsWholeSecondsSinceTheStart)
{
    // The gate stays shut until the status shows a second gone.
    std::unique_ptr<CTestEncoder> job = MakeHeldJob();
    job->SetProgressCallback(&OnProgress, reinterpret_cast<LONG_PTR>(&reports), 50);
    EXPECT_EQ(S_FALSE, job->Start());
    const DWORD start = GetTickCount();
    for (;;) {
        {
            // The lock covers only the look at the status and is released before the sleep, so
            // that the job can update the record meanwhile.
            CAutoLock lock(status.lock);
            if (status.elapsedSeconds >= 1)
                break;
        }
        // Ends the test when the status never shows a full second, instead of looping forever.
        ASSERT_LT(GetTickCount() - start, kLimitMs);
        Sleep(20);
    }
    sink->OpenGate();
    ASSERT_TRUE(WaitForCompletion(reports));
    CAutoLock lock(result.lock);
    EXPECT_EQ(EC_COMPLETE, result.completionCode);
    // The gate was opened only after a second had been seen, so the total cannot be less.
    EXPECT_GE(result.elapsedSeconds, 1);
}

TEST_F(EncodingJob, ReportsProgressAtTheIntervalUntilTheRunEnds)
{
    // An interval of 0 has to work as well, with reports that come without a pause being asked
    // for.
    for (DWORD interval : {0u, 50u}) {
        SCOPED_TRACE(interval);
        {
            CAutoLock lock(status.lock);
            // The record outlives each run, and values left by the first interval would let the
            // checks of the second pass without any update.
            status.timeFormat = GUID_NULL;
            status.firstPosition = status.secondPosition = status.firstCounter = status.secondCounter = 0;
            status.statusText.clear();
        }
        Reports reports;
        CGatedSink* sink = nullptr;
        ComPtr<IBaseFilter> sinkFilter = MakeSink(false, &sink);
        reports.sink = sink;
        // With the gate shut until the third report, the run cannot end before progress was
        // reported three times, however fast the machine is.
        reports.reportsBeforeOpening = 3;
        std::unique_ptr<CTestEncoder> job = MakeJob(sinkFilter.Get());
        const auto user = reinterpret_cast<LONG_PTR>(&reports);
        job->SetCompletionCallback(&OnCompletion, user);
        job->SetProgressCallback(&OnProgress, user, interval);
        EXPECT_EQ(S_FALSE, job->Start()) << "the writer's answer for the output file";
        ASSERT_TRUE(WaitForCompletion(reports));
        // Joins the worker first, so the count compared below can no longer change.
        job.reset();

        EXPECT_GE(reports.progressAtCompletion.load(), 3);
        EXPECT_EQ(reports.progressAtCompletion.load(), reports.progressReports.load())
            << "the poster has stopped before completion is reported";
        CAutoLock lock(status.lock);
        EXPECT_EQ(TIME_FORMAT_MEDIA_TIME, status.timeFormat);
        EXPECT_EQ(CTestWriter::kFirstPosition, status.firstPosition);
        EXPECT_EQ(CTestWriter::kSecondPosition, status.secondPosition);
        EXPECT_EQ(CTestWriter::kCounterA, status.firstCounter);
        EXPECT_EQ(CTestWriter::kCounterB, status.secondCounter);
        EXPECT_EQ("C:\\out\\tone.wav", status.statusText);
        EXPECT_GE(status.elapsedSeconds, 0);
    }
}

TEST_F(EncodingJob, PostsProgressToAWindow)
{
    // Declared ahead of the job and therefore destroyed after it: the window exists as long as the
    // job may post to it.
    MessageWindow window;
    std::unique_ptr<CTestEncoder> job = MakeHeldJob();
    EXPECT_EQ(S_OK, job->SetProgressWindow(window.Handle(), kProgressMessage, 10));
    EXPECT_EQ(S_FALSE, job->Start());
    MSG message;
    ASSERT_TRUE(window.Wait(kProgressMessage, message));
    // The message carries the shared status record, not a copy of it.
    EXPECT_EQ(reinterpret_cast<LPARAM>(&status), message.lParam);
    sink->OpenGate();
}

TEST_F(EncodingJob, ProgressNeedsARoute)
{
    CTestEncoder job(nullptr, &trail);
    // No route was set yet, so there is nobody to report to. Starting a whole run without a route
    // is allowed; only this direct call fails.
    EXPECT_EQ(E_FAIL, job.StartProgress());
    EXPECT_EQ(E_POINTER, job.SetProgressCallback(nullptr, 0, 10));
    EXPECT_EQ(E_POINTER, job.SetProgressWindow(nullptr, kProgressMessage, 10));
    EXPECT_EQ(E_FAIL, job.StartProgress()) << "a refused setter sets no route";
}

TEST_F(EncodingJob, StopEndsARunningJob)
{
    std::unique_ptr<CTestEncoder> job = MakeHeldJob();
    EXPECT_EQ(S_FALSE, job->Stop()) << "nothing runs yet";

    EXPECT_EQ(S_FALSE, job->Start());
    // Once a sample has reached the sink, the graph is surely running and held at the gate, so
    // Stop meets a run in progress.
    ASSERT_TRUE(sink->WaitForSample(kLimitMs));
    EXPECT_EQ(S_OK, job->Stop());
    // Stop has waited for the worker: the run has ended and been reported.
    EXPECT_EQ(DSLIB_JOB_ENDED, State(*job));
    EXPECT_EQ(1, reports.completions.load());
    // The 0 was stored by the callback, as the field began at -1: a stopped run is reported too,
    // but without EC_COMPLETE.
    EXPECT_EQ(0, reports.code.load()) << "no completion event came";
    EXPECT_EQ(1u, trail.Count("run end"));
    EXPECT_EQ(S_FALSE, job->Stop()) << "ended";
}

TEST_F(EncodingJob, AStopRightAfterStartEndsTheRun)
{
    // Whether the worker has run the graph yet or not, the stop holds.
    std::unique_ptr<CTestEncoder> job = MakeHeldJob();
    EXPECT_EQ(S_FALSE, job->Start());
    EXPECT_EQ(S_OK, job->Stop());
    EXPECT_EQ(DSLIB_JOB_ENDED, State(*job));
    // Even a run cut off this early is reported, and just once.
    EXPECT_EQ(1, reports.completions.load());
}

TEST_F(EncodingJob, ASteeredJobRefusesStopAndPosition)
{
    std::unique_ptr<CTestEncoder> job = MakeHeldJob();
    EXPECT_EQ(CDSLibBaseEncoder::kEncodingJob, job->GetModeFlag());
    // The mode is changed before the start, so the whole run is a steered one.
    job->SetModeFlag(CDSLibBaseEncoder::kSteeredJob);
    EXPECT_EQ(CDSLibBaseEncoder::kSteeredJob, job->GetModeFlag());
    EXPECT_EQ(S_FALSE, job->Start());
    ASSERT_TRUE(sink->WaitForSample(kLimitMs));
    // In this mode a running job turns down both calls, and the refused Stop leaves it running, as
    // the state below shows.
    EXPECT_EQ(VFW_E_WRONG_STATE, job->Stop());
    LONGLONG current = -1;
    EXPECT_EQ(VFW_E_WRONG_STATE, job->GetPosition(&current, nullptr));
    EXPECT_EQ(DSLIB_JOB_RUNNING, State(*job));
    // The destructor ends it all the same.
}

TEST_F(EncodingJob, DestroyingARunningJobEndsTheRunBeforeItsPartsGo)
{
    std::unique_ptr<CTestEncoder> job = MakeHeldJob();
    job->SetProgressCallback(&OnProgress, reinterpret_cast<LONG_PTR>(&reports), 0);
    EXPECT_EQ(S_FALSE, job->Start());
    ASSERT_TRUE(sink->WaitForSample(kLimitMs));
    job.reset();
    // The order is the point: the run ends, then it is reported, and only then is the writer
    // destroyed. A callback therefore runs while the parts of the job still exist.
    EXPECT_EQ((std::vector<std::string>{"run end", "complete", "writer gone"}), trail.Events());
    // Taken after the destructor has returned; a count that moves during the pause would mean that
    // something still reports.
    const int reported = reports.progressReports;
    Sleep(100);
    EXPECT_EQ(reported, reports.progressReports.load()) << "the poster has ended";
    // Starts with the opposite of the expected state, so the check depends on what GetState
    // writes. The fixture's own reference keeps the sink alive after the job.
    FILTER_STATE state = State_Running;
    EXPECT_EQ(S_OK, sinkFilter->GetState(0, &state));
    EXPECT_EQ(State_Stopped, state);
}

TEST_F(EncodingJob, ASecondStartIsRefusedWhileRunningAndWorksAfterTheEnd)
{
    std::unique_ptr<CTestEncoder> job = MakeHeldJob();
    EXPECT_EQ(S_FALSE, job->Start());
    // Refused right after the first start, whether or not the worker has come as far as running
    // the graph.
    EXPECT_EQ(VFW_E_WRONG_STATE, job->Start());
    ASSERT_TRUE(sink->WaitForSample(kLimitMs));
    EXPECT_EQ(VFW_E_WRONG_STATE, job->Start()) << "the graph kept running";
    FILTER_STATE state = State_Stopped;
    EXPECT_EQ(S_OK, sinkFilter->GetState(0, &state));
    EXPECT_EQ(State_Running, state);
    sink->OpenGate();
    ASSERT_TRUE(WaitForCompletion(reports));
    EXPECT_EQ(EC_COMPLETE, reports.code.load());

    // Started again straight from the report of the first run.
    ResetEvent(reports.completed);
    // The event is set inside the callback, so the first run's worker may still be finishing when
    // this call comes, and Start has to cope with that. The gate remains open from the first run,
    // so nothing has to open it again.
    EXPECT_EQ(S_FALSE, job->Start());
    ASSERT_TRUE(WaitForCompletion(reports));
    job.reset();
    EXPECT_EQ(2, reports.completions.load());
    EXPECT_EQ(2u, trail.Count("run end"));
}

TEST_F(EncodingJob, GraphOperationsFollowTheStateRule)
{
    std::unique_ptr<CTestEncoder> job = MakeHeldJob();
    // Calls the four operations in the order written, as a braced list is evaluated from left to
    // right, and gathers their results for one comparison.
    auto all = [&] { return std::vector<HRESULT>{job->Seek(0), job->RunGraph(), job->StopGraph(), job->PauseGraph()}; };
    const std::vector<HRESULT> wrongState(4, VFW_E_WRONG_STATE);

    EXPECT_EQ(DSLIB_JOB_IDLE, State(*job));
    EXPECT_EQ(wrongState, all());
    EXPECT_EQ(S_FALSE, job->Start());
    ASSERT_TRUE(sink->WaitForSample(kLimitMs));
    EXPECT_EQ(DSLIB_JOB_RUNNING, State(*job));
    // While the job runs, the calls answer S_FALSE, a success code that here means nothing was
    // done. Before the start and after the end they fail instead.
    EXPECT_EQ(std::vector<HRESULT>(4, S_FALSE), all());
    FILTER_STATE state = State_Stopped;
    EXPECT_EQ(S_OK, sinkFilter->GetState(0, &state));
    EXPECT_EQ(State_Running, state) << "the calls changed nothing";
    EXPECT_EQ(S_OK, job->Stop());
    EXPECT_EQ(DSLIB_JOB_ENDED, State(*job));
    EXPECT_EQ(wrongState, all());
}

TEST_F(EncodingJob, PositionComesFromTheGraphOrFails)
{
    // Wine's null renderer passes seeking upstream; the gated sink does not.
    ComPtr<IBaseFilter> nullRenderer;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     nullRenderer.PutVoid()));
    std::unique_ptr<CTestEncoder> job = MakeJob(nullRenderer.Get());
    LONGLONG current = -1, duration = -1;
    // The position can be asked for before the job has been started.
    EXPECT_EQ(S_OK, job->GetPosition(&current, &duration));
    // Media time counts in units of 100 ns, so this is the 2 seconds of the tone.
    EXPECT_EQ(20000000, duration);
    EXPECT_EQ(0, current);

    // The temporary ComPtr is gone after this statement, so from here on the job has to keep the
    // sink alive itself.
    std::unique_ptr<CTestEncoder> unseekable = MakeJob(MakeSink(true).Get());
    current = duration = -1;
    EXPECT_TRUE(FAILED(unseekable->GetPosition(&current, &duration)));
    // On failure both values are set to 0; the -1 put in before shows that they were really
    // written.
    EXPECT_EQ(0, current);
    EXPECT_EQ(0, duration);
}

TEST_F(EncodingJob, StartNeedsASourceAWriterAndAnOutputTheWriterTakes)
{
    CTestEncoder bare(nullptr, &trail);
    // Neither source nor writer exists yet; the second attempt below has the source and fails for
    // want of the writer.
    EXPECT_EQ(E_POINTER, bare.Start());
    EXPECT_EQ(S_OK, bare.CreateSource(0));
    EXPECT_EQ(E_POINTER, bare.Start()) << "no writer";

    std::unique_ptr<CTestEncoder> job = MakeJob(MakeSink(true).Get());
    EXPECT_EQ(S_OK, job->SetOutputFile(L"rejected.wav", 0)) << "the job keeps it; the writer refuses it later";
    // The writer's own error comes back from Start, and the job returns to idle rather than to
    // ended, since no run took place.
    EXPECT_EQ(E_ACCESSDENIED, job->Start());
    EXPECT_EQ(DSLIB_JOB_IDLE, State(*job));
    EXPECT_EQ(S_FALSE, job->Stop()) << "nothing runs";
}

TEST_F(EncodingJob, TheBaseRefusesWhatItsSubclassesSupply)
{
    CDSLibBaseEncoder job(nullptr, nullptr);
    EXPECT_EQ(E_NOTIMPL, job.CreateSource(0));
    EXPECT_EQ(E_NOTIMPL, job.CreateWriter(6));
    EXPECT_EQ(E_POINTER, job.SetSourceFile(nullptr, 0));
    // A real name gets as far as the missing implementation, while the null above is turned down
    // before that.
    EXPECT_EQ(E_NOTIMPL, job.SetSourceFile(L"a.wav", 0));
    EXPECT_EQ(E_POINTER, job.SetOutputFile(nullptr, 0));
    LONG kind = 0;
    EXPECT_EQ(S_OK, job.GetSourceKind(&kind));
    // -1 stands for no kind chosen, as 0 is a valid kind of source.
    EXPECT_EQ(-1, kind);
    EXPECT_EQ(S_OK, job.GetFormatKind(&kind));
    EXPECT_EQ(-1, kind);
    DSLibEncoderEntry entry;
    EXPECT_EQ(E_FAIL, job.GetSourceKindEntry(0, &entry));
    // The null pointer is noticed before the empty list, which would have given E_FAIL.
    EXPECT_EQ(E_POINTER, job.GetFormatKindEntry(0, nullptr));
    // Starts out non-null, so the check below shows that the failed query has cleared it.
    void* object = &job;
    EXPECT_EQ(E_FAIL, job.NonDelegatingQueryInterface(IID_IUnknown, &object));
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(E_POINTER, job.NonDelegatingQueryInterface(IID_IUnknown, nullptr));

    CTestEncoder withKinds(nullptr, &trail);
    EXPECT_EQ(S_OK, withKinds.GetFormatKindEntry(0, &entry));
    // The entry at position 0 has the id 6: ids are what CreateWriter takes, positions only walk
    // the list.
    EXPECT_EQ(6, entry.id);
    // The list of sources has one entry, so the positions on both sides of 0 are refused.
    EXPECT_EQ(E_FAIL, withKinds.GetSourceKindEntry(-1, &entry));
    EXPECT_EQ(E_FAIL, withKinds.GetSourceKindEntry(1, &entry));
}
