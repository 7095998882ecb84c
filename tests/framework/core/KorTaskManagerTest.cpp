// Weighted tasks on the task manager's worker: reports, progress, remaining
// time, failure, cancel, the pumping wait and the manager's lifetime.
#include "KorTaskManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

namespace {

using KOR::Task;
using KOR::TaskManager;

// A task whose work is a function; it reports progress steps when asked.
class FunctionTask : public Task
{
public:
    // The flag behind pDeleted must outlive the task, because the destructor writes to it.
    explicit FunctionTask(std::function<int(FunctionTask&)> work, bool* pDeleted = nullptr)
        : m_work(std::move(work)), m_pDeleted(pDeleted)
    {
    }
    ~FunctionTask() override
    {
        if (m_pDeleted != nullptr)
            *m_pDeleted = true;
    }
    int Execute() override { return m_work(*this); }
    // The odd answer 7 lets a test recognise that TaskManager::Cancel passes on what the task
    // returned.
    HRESULT Cancel() override
    {
        ++cancels;
        return 7;
    }

    // Atomic because Cancel is called from the test's thread while Execute runs on the worker.
    std::atomic<int> cancels{0};

private:
    std::function<int(FunctionTask&)> m_work;
    bool* m_pDeleted;
};

// The state is captured by value, so the task can run long after this helper has returned. The
// manager that takes the task also deletes it.
FunctionTask* Returning(int state)
{
    return new FunctionTask([state](FunctionTask&) { return state; });
}

// Records what a progress dialog would receive.
class RecordingManager : public TaskManager
{
public:
    RecordingManager() : TaskManager(nullptr, "Test Manager") {}

    // Runs while the worker is busy, hence the lock. The tests read the vectors without it, but
    // only after WaitForCompletion has returned S_OK.
    void OnReport(const KOR::ReportEntry& entry) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        reports.emplace_back(entry.text.GetString());
        kinds.push_back(entry.kind);
    }
    void OnProgress(double current, double overall, LONGLONG* pRemaining) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        overalls.push_back(overall);
        currents.push_back(current);
        remaining.push_back(*pRemaining);
    }
    void OnCompleted() override { ++completed; }
    void OnCancelled(int taskNumber) override { cancelledTask = taskNumber; }
    void OnFailed(int taskNumber, int taskState) override
    {
        failedTask = taskNumber;
        failedState = taskState;
    }

    std::mutex m_lock;
    std::vector<std::string> reports;
    std::vector<int> kinds;
    std::vector<double> overalls;
    std::vector<double> currents;
    std::vector<LONGLONG> remaining;
    std::atomic<int> completed{0};
    // Task numbers in these callbacks count from 1, so 0 means that the callback did not come.
    std::atomic<int> cancelledTask{0};
    std::atomic<int> failedTask{0};
    std::atomic<int> failedState{0};
};

TEST(KorTaskManager, WeightsMustAddUpToExactlyOneHundred)
{
    // Without tasks the weights add up to 0, which is refused like any other sum that is not 100.
    RecordingManager none;
    EXPECT_EQ(E_FAIL, none.Start());

    RecordingManager short_;
    short_.AddTask(Returning(0), 30, "a", "");
    short_.AddTask(Returning(0), 60, "b", "");
    EXPECT_EQ(E_FAIL, short_.Start());

    RecordingManager full;
    full.AddTask(Returning(0), 30, "a", "");
    full.AddTask(Returning(0), 70, "b", "");
    ASSERT_EQ(S_OK, full.Start());
    EXPECT_EQ(S_OK, full.WaitForCompletion(5000));
    EXPECT_EQ(1, full.completed);
}

TEST(KorTaskManager, AddTaskRefusesNullAndRepeatedTasks)
{
    RecordingManager manager;
    EXPECT_EQ(E_POINTER, manager.AddTask(nullptr, 100, "", ""));
    Task* pTask = Returning(0);
    ASSERT_EQ(S_OK, manager.AddTask(pTask, 100, "name", "description"));
    // The refused call leaves the list alone: the count below is still 1.
    EXPECT_EQ(E_UNEXPECTED, manager.AddTask(pTask, 100, "name", "description"));
    EXPECT_EQ(1, manager.GetTaskCount());
    EXPECT_EQ(&manager, pTask->GetManager());
    EXPECT_EQ(100, pTask->GetWeight());
    EXPECT_EQ(KOR::TaskQueued, pTask->GetState());
    // The manager observes the task once.
    EXPECT_EQ(E_INVALIDARG, pTask->AddObserver(&manager));
}

// The field before is the sum of the weights of the earlier tasks, and stepNumber counts from 1.
struct OverallCase
{
    int before, weight, stepCount, stepNumber;
    double current, overall;
};

TEST(KorTaskManager, OverallProgressFollowsTheWeightsAndSteps)
{
    // The expected values fit before + weight * stepNumber / stepCount * current / 100. First
    // case: 20 + 30 * 1 / 1 * 50 / 100 = 35. Third case: 0 + 100 * 2 / 4 * 50 / 100 = 25.
    const OverallCase cases[] = {
        {20, 30, 1, 1, 50, 35},   // the second of 20, 30, 50 at half way
        {20, 30, 1, 1, 100, 50},  // its end
        {0, 100, 4, 2, 50, 25},   // a task with four items, in the second
        {50, 50, 1, 1, 0, 50},
    };
    for (const OverallCase& c : cases)
        EXPECT_DOUBLE_EQ(c.overall,
                         TaskManager::OverallPercent(c.before, c.weight, c.stepCount, c.stepNumber, c.current));
}

TEST(KorTaskManager, RemainingTimeScalesTheElapsedTime)
{
    // The estimate is elapsed * (100 - percent) / percent: 100000000 * 75 / 25 = 300000000. At 0
    // percent that would divide by zero, so the smallest LONGLONG stands for "no estimate".
    EXPECT_EQ(300000000LL, TaskManager::RemainingTime(100000000LL, 25));
    EXPECT_EQ(0LL, TaskManager::RemainingTime(100000000LL, 100));
    EXPECT_EQ(std::numeric_limits<LONGLONG>::min(), TaskManager::RemainingTime(100000000LL, 0));
}

TEST(KorTaskManager, ARunReportsEachTaskAndEndsAtOneHundredPercent)
{
    RecordingManager manager;
    manager.AddTask(new FunctionTask([](FunctionTask& t) {
                        t.AddReport("working", KOR::ReportDetail);
                        // The first argument moves the weighted progress: half of the weight 20
                        // gives the overall 10. The second reaches OnProgress unchanged as
                        // current, here 12.
                        t.BroadcastProgress(50, 12);
                        return KOR::TaskCompleted;
                    }),
                    20, "First", "the first");
    manager.AddTask(Returning(KOR::TaskCompletedWithErrors), 30, "Second", "the second");
    // With neither name nor description this task adds no report lines, yet its end still moves
    // the overall progress from 50 to 100.
    manager.AddTask(Returning(KOR::TaskCompleted), 50, "", "");
    ASSERT_EQ(S_OK, manager.Start());
    ASSERT_EQ(S_OK, manager.WaitForCompletion(5000));

    const std::vector<std::string> expected = {"Starting First: the first", "working", "First completed!",
                                               "Starting Second: the second",
                                               "Second completed with errors! Please see log for details."};
    EXPECT_EQ(expected, manager.reports);
    // The kinds run parallel to the reports: 1 for a start, 3 for the task's own detail, 4 for a
    // clean end and 0 for an end with errors.
    EXPECT_EQ((std::vector<int>{1, 3, 4, 1, 0}), manager.kinds);
    // The task's progress, each task's end, then the run's end.
    EXPECT_EQ((std::vector<double>{10, 20, 50, 100, 100}), manager.overalls);
    EXPECT_EQ(12, manager.currents[0]);
    EXPECT_EQ(0, manager.remaining.back());
    // A task that completed with errors does not stop the run or turn it into a failure.
    EXPECT_EQ(1, manager.completed);
    EXPECT_EQ(nullptr, manager.GetCurrentTask());
    EXPECT_EQ(KOR::TaskCompletedWithErrors, manager.GetTask(1)->GetState());
    // The manager keeps the entries of its tasks too.
    EXPECT_EQ(expected.size(), manager.GetReports().size());
}

TEST(KorTaskManager, AFailedTaskEndsTheRunAndLeavesTheRestQueued)
{
    RecordingManager manager;
    manager.AddTask(Returning(E_FAIL), 50, "Burn", "disc");
    manager.AddTask(Returning(KOR::TaskCompleted), 50, "Verify", "disc");
    ASSERT_EQ(S_OK, manager.Start());
    ASSERT_EQ(S_OK, manager.WaitForCompletion(5000));
    EXPECT_EQ((std::vector<std::string>{"Starting Burn: disc", "Burn Failed!"}), manager.reports);
    // The callback's number counts from 1 while GetTask counts from 0, so GetTask(1) below is the
    // second task, which did not run.
    EXPECT_EQ(1, manager.failedTask);
    EXPECT_EQ(E_FAIL, manager.failedState);
    EXPECT_EQ(0, manager.completed);
    EXPECT_EQ(KOR::TaskQueued, manager.GetTask(1)->GetState());
}

TEST(KorTaskManager, AnUnnamedTaskReportsOnlyItsFailureAsTask)
{
    RecordingManager manager;
    // The empty name suppresses the start line, but a failure is still reported, with the word
    // Task in place of the name.
    manager.AddTask(Returning(E_OUTOFMEMORY), 100, "", "");
    ASSERT_EQ(S_OK, manager.Start());
    ASSERT_EQ(S_OK, manager.WaitForCompletion(5000));
    EXPECT_EQ((std::vector<std::string>{"Task Failed!"}), manager.reports);
}

TEST(KorTaskManager, CancelAsksTheRunningTaskAndEndsTheRunAsCancelled)
{
    RecordingManager manager;
    // The manual-reset event is set from inside the second task, so the cancel cannot arrive while
    // the first one is still running.
    HANDLE running = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    manager.AddTask(Returning(KOR::TaskCompleted), 40, "One", "");
    auto* second = new FunctionTask([running](FunctionTask& t) {
        SetEvent(running);
        while (!t.IsCancelRequested())
            Sleep(5);
        // Whatever the task answers, the cancel flag decides.
        return KOR::TaskCompleted;
    });
    manager.AddTask(second, 60, "Two", "");
    ASSERT_EQ(S_OK, manager.Start());
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(running, 5000));
    EXPECT_EQ(7, manager.Cancel());
    ASSERT_EQ(S_OK, manager.WaitForCompletion(5000));
    // The task is still valid here because the manager keeps its tasks after the run.
    EXPECT_EQ(1, second->cancels);
    EXPECT_EQ(2, manager.cancelledTask);
    EXPECT_EQ("Two Cancelled!", manager.reports.back());
    EXPECT_EQ(2, manager.kinds.back());
    // With no run in progress there is no task to ask, so the result is S_FALSE instead of a
    // task's answer.
    EXPECT_EQ(S_FALSE, manager.Cancel());
    CloseHandle(running);
}

// A task that waits until the test releases it.
struct Gate
{
    // Both events stay set once signalled, so the order of setting and waiting does not matter.
    HANDLE entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ~Gate()
    {
        SetEvent(release);
        CloseHandle(entered);
        CloseHandle(release);
    }
    FunctionTask* Task()
    {
        return new FunctionTask([this](FunctionTask&) {
            SetEvent(entered);
            WaitForSingleObject(release, INFINITE);
            return KOR::TaskCompleted;
        });
    }
};

TEST(KorTaskManager, AQuitMessageDuringTheWaitIsKeptAndIsNoSuccess)
{
    // Declared before the manager and so destroyed after it: the worker is gone before the gate's
    // handles are closed.
    Gate gate;
    RecordingManager manager;
    manager.AddTask(gate.Task(), 100, "", "");
    ASSERT_EQ(S_OK, manager.Start());
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(gate.entered, 5000));
    // WM_QUIT goes to this thread's queue, where the pumping wait finds it. The wait must give up
    // with E_ABORT and leave the message for the outer message loop.
    PostQuitMessage(5);
    EXPECT_EQ(E_ABORT, manager.WaitForCompletion(5000));
    MSG msg;
    // Takes the message out of the queue; left there, it would abort the next wait as well.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(5u, msg.wParam);

    // The task is still held at the gate, so this wait runs out, and S_FALSE tells a timeout from
    // an abort.
    EXPECT_EQ(S_FALSE, manager.WaitForCompletion(50));
    SetEvent(gate.release);
    EXPECT_EQ(S_OK, manager.WaitForCompletion(5000));
    // The wait above already reported the end of the run, so there is nothing left to wait for.
    EXPECT_EQ(E_UNEXPECTED, manager.WaitForCompletion(0));
}

TEST(KorTaskManager, TheWaitServesMessagesThatTheWorkerSends)
{
    // The window belongs to the test's thread. SendMessage from the worker blocks until this
    // thread handles messages, so a wait that did not pump them would hold both threads until its
    // timeout.
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "target", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    HWND hWnd = window.m_hWnd;
    RecordingManager manager;
    LRESULT answer = 0;
    manager.AddTask(new FunctionTask([hWnd, &answer](FunctionTask&) {
                        answer = SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0);
                        return KOR::TaskCompleted;
                    }),
                    100, "", "");
    ASSERT_EQ(S_OK, manager.Start());
    EXPECT_EQ(S_OK, manager.WaitForCompletion(5000));
    // The length of "target".
    EXPECT_EQ(6, answer);
}

TEST(KorTaskManager, ASecondStartWaitsForTheFirstRun)
{
    std::atomic<int> running{0};
    std::atomic<int> maxRunning{0};
    std::atomic<int> runs{0};
    RecordingManager manager;
    manager.AddTask(new FunctionTask([&](FunctionTask&) {
                        int now = ++running;
                        maxRunning = std::max(maxRunning.load(), now);
                        // Keeps each run busy long enough for a second one to overlap it if Start
                        // did not wait.
                        Sleep(100);
                        --running;
                        ++runs;
                        return KOR::TaskCompleted;
                    }),
                    100, "", "");
    ASSERT_EQ(S_OK, manager.Start());
    // Starting again runs the same task once more, which is why runs ends at 2.
    ASSERT_EQ(S_OK, manager.Start());
    ASSERT_EQ(S_OK, manager.WaitForCompletion(5000));
    EXPECT_EQ(2, runs);
    EXPECT_EQ(1, maxRunning);
}

// By the arithmetic of OverallPercent, step 2 at 0 percent gives 0 although step 1 had already
// reached 25. The values passed to OnProgress must not show that drop.
TEST(KorTaskManager, OverallProgressNeverGoesBackBetweenSteps)
{
    RecordingManager manager;
    manager.AddTask(new FunctionTask([](FunctionTask& t) {
                        t.SetStepCount(4);
                        for (int step = 1; step <= 4; ++step) {
                            t.SetStepNumber(step);
                            t.BroadcastProgress(0, 0);
                            t.BroadcastProgress(100, 0);
                        }
                        return KOR::TaskCompleted;
                    }),
                    100, "", "");
    ASSERT_EQ(S_OK, manager.Start());
    ASSERT_EQ(S_OK, manager.WaitForCompletion(5000));
    for (size_t i = 1; i < manager.overalls.size(); ++i)
        EXPECT_GE(manager.overalls[i], manager.overalls[i - 1]) << "step " << i;
    EXPECT_DOUBLE_EQ(100, manager.overalls.back());
}

TEST(KorTaskManager, DestroyingTheManagerEndsAWorkerThatIgnoresTheCancel)
{
    // Lives outside the inner block because the task writes to it while the manager is being
    // destroyed.
    bool deleted = false;
    HANDLE entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD start = 0;
    {
        RecordingManager manager;
        manager.AddTask(new FunctionTask(
                            [entered](FunctionTask&) {
                                SetEvent(entered);
                                for (;;)
                                    Sleep(10);
                                // Not reached, but it gives the lambda a return type that
                                // std::function<int(FunctionTask&)> accepts.
                                return KOR::TaskCompleted;
                            },
                            &deleted),
                        100, "", "");
        ASSERT_EQ(S_OK, manager.Start());
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(entered, 5000));
        start = GetTickCount();
    }
    DWORD elapsed = GetTickCount() - start;
    EXPECT_TRUE(deleted);
    // The lower bound shows that the worker gets some time to end by itself, the upper bound that
    // the destructor does not wait for it without limit.
    EXPECT_GE(elapsed, 900u);
    EXPECT_LT(elapsed, 5000u);
    CloseHandle(entered);
}

TEST(KorTaskManager, TheReportLogHasOneLinePerEntry)
{
    RecordingManager manager;
    manager.AddTask(new FunctionTask([](FunctionTask& task) {
                        task.AddReport("Copied a.txt", KOR::ReportInformation);
                        return KOR::TaskCompleted;
                    }),
                    100, "Copy", "files");
    ASSERT_EQ(S_OK, manager.Start());
    ASSERT_EQ(S_OK, manager.WaitForCompletion(5000));
    testsupport::TempFolder folder;
    manager.SaveReportLog(folder / "run.log");
    std::string log = testsupport::ReadFileBytes(folder / "run.log");
    // Each search text starts at the space before the entry and runs to the line end, so whatever
    // stands in front of it on the line is left open.
    size_t first = log.find(" Starting Copy: files\r\n");
    size_t task = log.find(" Copied a.txt\r\n");
    size_t second = log.find(" Copy completed!\r\n");
    EXPECT_NE(std::string::npos, first) << log;
    EXPECT_NE(std::string::npos, second) << log;
    // If the task's line were missing, its position would be npos, the largest size_t, and the
    // second comparison would fail.
    EXPECT_LT(first, task);
    EXPECT_LT(task, second);
}

}  // namespace
