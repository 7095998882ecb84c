// The conversion progress dialog under Wine's null display driver, driven
// through its buttons while scripted tasks (and a real conversion task over
// fake encoder parts) run on its manager's worker.
#include "support/ModalDialog.h"
#include "support/TempFolder.h"
#include "support/ThreadPump.h"

#include "DSGTaskProgressDlg.h"
#include "TaskFixtures.h"

#include <KorAppHelpers.h>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <functional>

using testsupport::PumpFor;
using testsupport::PumpUntil;

namespace {

// A task that does what the test hands it, on the manager's worker.
class ScriptedTask : public KOR::Task
{
public:
    // Called on the test's thread while Execute runs on the worker, so the queue is locked. Steps
    // run one at a time in the order they were added.
    void Do(std::function<void(ScriptedTask&)> step)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_steps.push_back(std::move(step));
    }
    void Finish() { m_finish = true; }

    // Takes one step per pass. Queued steps come before Finish, and Finish before a cancel, so a
    // step added before Finish is sure to run. Without any of these it sleeps 10 ms and looks
    // again.
    int Execute() override
    {
        for (;;) {
            // Moved out under the lock but run after it is released: a step may wait long, for
            // example for an answer to a message box, and Do must not block meanwhile.
            std::function<void(ScriptedTask&)> step;
            {
                std::lock_guard<std::mutex> hold(m_lock);
                if (!m_steps.empty()) {
                    step = std::move(m_steps.front());
                    m_steps.pop_front();
                }
            }
            if (step)
                step(*this);
            else if (m_finish)
                return KOR::TaskCompleted;
            else if (IsCancelRequested())
                return KOR::TaskCancelled;
            else
                Sleep(10);
        }
    }
    // Only records the call. The run itself ends when Execute sees IsCancelRequested on a pass
    // with no step and no finish.
    HRESULT Cancel() override
    {
        cancelled = true;
        return S_OK;
    }

    std::atomic<bool> cancelled{false};

private:
    std::mutex m_lock;
    std::deque<std::function<void(ScriptedTask&)>> m_steps;
    std::atomic<bool> m_finish{false};
};

// The dialog owns this object, so the count lives outside it and can be read at any time. The
// counter must be declared before the dialog to outlive it.
class CountingPowerOff : public IDSGPowerOff
{
public:
    explicit CountingPowerOff(std::atomic<int>& calls) : m_calls(calls) {}
    bool PowerOff() override
    {
        ++m_calls;
        return true;
    }

private:
    std::atomic<int>& m_calls;
};

// The dialog with its message boxes answered from a list (IDNO when it runs out).
class TestDialog : public CDSGTaskProgressDlg
{
public:
    explicit TestDialog(CWnd* pOwner = nullptr) : CDSGTaskProgressDlg(pOwner) {}

    // Used from the front, one for each message box. The two lists below grow together, so the
    // same index gives a text and the thread it was shown on.
    std::deque<int> answers;
    std::vector<std::string> shown;
    std::vector<DWORD> shownOn;

protected:
    int ShowMessage(LPCSTR lpszText, UINT) override
    {
        shown.push_back(lpszText);
        shownOn.push_back(GetCurrentThreadId());
        if (answers.empty())
            return IDNO;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

std::string Text(CWnd& dialog, int id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    return static_cast<LPCSTR>(text);
}

// The bars count in hundredths of a percent: 42 % is 4200 and a full bar 10000.
int BarPos(CWnd& dialog, int id)
{
    return static_cast<int>(dialog.GetDlgItem(id)->SendMessage(PBM_GETPOS));
}

// Sent, not posted, so the button's handler has run when Click returns, including a question that
// ShowMessage answers on the way.
void Click(CWnd& dialog, int id)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dialog.GetDlgItem(id)->m_hWnd));
}

std::string LoadText(UINT id)
{
    return static_cast<LPCSTR>(LoadModuleString(id));
}

// A top-level window whose caption the dialog changes during a run. Declare it before the dialog,
// so that it is destroyed after it.
class OwnerWindow
{
public:
    OwnerWindow()
    {
        m_wnd.CreateEx(0, AfxRegisterWndClass(0), "Caption", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0);
    }
    ~OwnerWindow() { m_wnd.DestroyWindow(); }
    CWnd* Get() { return &m_wnd; }
    std::string Caption()
    {
        CString text;
        m_wnd.GetWindowText(text);
        return static_cast<LPCSTR>(text);
    }

private:
    CWnd m_wnd;
};

}  // namespace

// Progress of 100 is not yet completion: the bar stops at 9900 and "99 %" until the task returns.
// Only then does it show 100 %, Cancel become Close and closing give IDOK. The owner's caption has
// the percent put in front during the run and is back to "Caption" afterwards.
TEST(TaskProgressDialog, TheBarsReachAHundredOnlyAtCompletionAndTheOwnerShowsThePercent)
{
    OwnerWindow owner;
    TestDialog dialog(owner.Get());
    // Handed to the dialog and not deleted by the tests. Some of them still read the task after
    // RunModal, so it must live at least that long.
    auto* task = new ScriptedTask;
    ASSERT_EQ(S_OK, dialog.AddTask(task, 100, "Convert", "files"));
    std::string captionAt42, overallAt100, buttonAt100, overallDone;
    int posAt100 = 0, posDone = 0;
    const INT_PTR result = RunModal(dialog, [&](CDialog& d) {
        task->Do([](ScriptedTask& t) { t.BroadcastProgress(42, 10); });
        PumpUntil([&] { return owner.Caption() != "Caption"; });
        captionAt42 = owner.Caption();
        task->Do([](ScriptedTask& t) { t.BroadcastProgress(100, 100); });
        // First waits until the bar leaves 4200, then pumps a little longer, so that a bar going
        // on to 10000 would be noticed.
        PumpUntil([&] { return BarPos(d, IDC_DSG_OVERALL_BAR) > 4200; });
        PumpFor(100);
        overallAt100 = Text(d, IDC_DSG_OVERALL_BAR);
        posAt100 = BarPos(d, IDC_DSG_OVERALL_BAR);
        buttonAt100 = Text(d, IDCANCEL);
        task->Finish();
        PumpUntil([&] { return Text(d, IDCANCEL) == LoadText(IDS_DSG_CLOSE); });
        overallDone = Text(d, IDC_DSG_OVERALL_BAR);
        posDone = BarPos(d, IDC_DSG_OVERALL_BAR);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ("(42%) Caption", captionAt42);
    EXPECT_EQ("99 %", overallAt100);
    EXPECT_EQ(9900, posAt100);
    EXPECT_EQ("&Cancel", buttonAt100);
    EXPECT_EQ("100 %", overallDone);
    EXPECT_EQ(10000, posDone);
    EXPECT_EQ("Caption", owner.Caption());
    EXPECT_TRUE(dialog.shown.empty());
}

// Three clicks on the same button, but only two questions: after the run has ended the button
// reads Close and closes the dialog without asking. The result is IDCANCEL because the run was
// cancelled.
TEST(TaskProgressDialog, CancelAnsweredNoKeepsTheRunGoingAndYesCancelsIt)
{
    TestDialog dialog;
    auto* task = new ScriptedTask;
    ASSERT_EQ(S_OK, dialog.AddTask(task, 100, "", ""));
    dialog.answers = {IDNO, IDYES};
    // Starts as true, so the check for false passes only if the script has really read the task.
    bool cancelledAfterNo = true;
    std::string buttonAfterNo;
    const INT_PTR result = RunModal(dialog, [&](CDialog& d) {
        Click(d, IDCANCEL);
        // Leaves time for a cancel sent by mistake to reach the task.
        PumpFor(200);
        cancelledAfterNo = task->cancelled;
        buttonAfterNo = Text(d, IDCANCEL);
        Click(d, IDCANCEL);
        PumpUntil([&] { return Text(d, IDCANCEL) == LoadText(IDS_DSG_CLOSE); });
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_FALSE(cancelledAfterNo);
    EXPECT_EQ("&Cancel", buttonAfterNo);
    EXPECT_TRUE(task->cancelled);
    const std::vector<std::string> questions(2, LoadText(IDS_DSG_CANCEL_QUESTION));
    EXPECT_EQ(questions, dialog.shown);
}

// Enter must do nothing while a task runs, and Esc must ask the cancel question. One question in
// the list shows that Enter did not ask, since a second one would be recorded even with the
// answers used up.
TEST(TaskProgressDialog, EnterKeepsTheRunAndEscAsksWhatCancelAsks)
{
    TestDialog dialog;
    auto* task = new ScriptedTask;
    ASSERT_EQ(S_OK, dialog.AddTask(task, 100, "", ""));
    dialog.answers = {IDNO};
    bool openAfterEnter = false;
    bool openAfterEsc = false;
    RunModal(dialog, [&](CDialog& d) {
        // The keys where the user presses them: the log list has the focus.
        auto press = [&d](UINT nKey) {
            // Goes the way of the modal loop: the dialog may take the key in PreTranslateMessage,
            // and only a key it leaves is dispatched to the focused window.
            MSG msg = {::GetFocus(), WM_KEYDOWN, nKey, 1, 0, {}};
            if (!d.PreTranslateMessage(&msg))
                ::DispatchMessageA(&msg);
            PumpFor(100);
        };
        d.GetDlgItem(IDC_DSG_LOG_LIST)->SetFocus();
        press(VK_RETURN);
        openAfterEnter = d.ContinueModal() != FALSE;
        d.GetDlgItem(IDC_DSG_LOG_LIST)->SetFocus();
        press(VK_ESCAPE);
        openAfterEsc = d.ContinueModal() != FALSE;
        task->Finish();
        PumpUntil([&] { return Text(d, IDCANCEL) == LoadText(IDS_DSG_CLOSE); });
        Click(d, IDCANCEL);
    });
    EXPECT_TRUE(openAfterEnter);
    EXPECT_TRUE(openAfterEsc);
    EXPECT_FALSE(task->cancelled);
    EXPECT_EQ(std::vector<std::string>{LoadText(IDS_DSG_CANCEL_QUESTION)}, dialog.shown);
}

// The worker waits inside MessageBox until the dialog's thread has asked the question, so this
// thread has to keep pumping. The test compares the recorded thread id with its own, as the dialog
// runs on the test's thread.
TEST(TaskProgressDialog, AWorkersQuestionIsAskedOnTheDialogsThread)
{
    TestDialog dialog;
    auto* task = new ScriptedTask;
    ASSERT_EQ(S_OK, dialog.AddTask(task, 100, "", ""));
    dialog.answers = {IDCANCEL};
    // 0 is no message box result, so it stands for "not answered yet".
    std::atomic<int> answer{0};
    RunModal(dialog, [&](CDialog&) {
        task->Do([&](ScriptedTask& t) { answer = t.MessageBox("Proceed?", MB_OKCANCEL); });
        PumpUntil([&] { return answer != 0; });
        task->Finish();
        PumpUntil([&] { return dialog.GetModel().GetState() == DSG_STATE_COMPLETED; });
    });
    EXPECT_EQ(IDCANCEL, answer);
    ASSERT_EQ(1u, dialog.shown.size());
    EXPECT_EQ("Proceed?", dialog.shown[0]);
    EXPECT_EQ(GetCurrentThreadId(), dialog.shownOn[0]);
}

// The weights of all tasks must add up to 100. With 50 the dialog reports it and DoModal returns
// by itself, so no script is needed to close it.
TEST(TaskProgressDialog, TasksWhoseWeightsAreNotAHundredDoNotStart)
{
    TestDialog dialog;
    auto* task = new ScriptedTask;
    ASSERT_EQ(S_OK, dialog.AddTask(task, 50, "", ""));
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ(std::vector<std::string>{"Can't start tasks"}, dialog.shown);
}

// The power-off needs a completed run and a countdown that ran out. Cancel has two meanings here:
// during the run it asks and cancels, during the countdown it stops the countdown. A cancelled run
// must not start a countdown at all.
TEST(TaskProgressDialog, ThePowerOffComesOnlyAfterTheCountdownThatCancelStops)
{
    enum class Then {
        Wait,
        StopCountdown,
        CancelRun,
    };
    struct Case
    {
        const char* what;
        Then then;
        int powerOffs;
    };
    const Case cases[] = {
        {"the countdown runs out", Then::Wait, 1},
        {"the countdown is stopped", Then::StopCountdown, 0},
        {"the run is cancelled", Then::CancelRun, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::atomic<int> calls{0};
        TestDialog dialog;
        // The countdown of 1 is shorter than the 1500 ms pumped below, so a power-off that was
        // going to come has come by then.
        dialog.SetPowerOff(std::make_unique<CountingPowerOff>(calls), 1);
        dialog.answers = {IDYES};
        auto* task = new ScriptedTask;
        ASSERT_EQ(S_OK, dialog.AddTask(task, 100, "", ""));
        // Stays -1 when the run is cancelled, because the script returns before reading it. In the
        // other cases it must be 0: the countdown is running and nothing has been switched off
        // yet.
        int callsAtCompletion = -1;
        RunModal(dialog, [&](CDialog& d) {
            d.CheckDlgButton(IDC_DSG_POWER_OFF, BST_CHECKED);
            if (test.then == Then::CancelRun) {
                Click(d, IDCANCEL);
                PumpFor(1500);
                return;
            }
            task->Finish();
            PumpUntil([&] { return dialog.GetCountdown().IsRunning(); });
            callsAtCompletion = calls;
            if (test.then == Then::StopCountdown)
                Click(d, IDCANCEL);
            PumpFor(1500);
        });
        EXPECT_EQ(test.then == Then::CancelRun ? -1 : 0, callsAtCompletion);
        EXPECT_EQ(test.powerOffs, calls);
    }
}

// The files of the finished job, done.avi and its numbered second part, must survive, and those of
// the job in progress are offered and deleted.
TEST(TaskProgressDialog, CancelOffersToDeleteOnlyTheOutputOfTheJobInProgress)
{
    testsupport::TempFolder outputs;
    for (const char* name : {"done.avi", "done(2).avi"})
        ASSERT_TRUE(tasktest::MakeFileOfSize(outputs / name, 100));
    betest::Script script;
    tasktest::SegmentTimes times;
    // The first job has to end and the second still be running when Cancel is clicked.
    times.milliseconds = {700, -1};
    // Declared outside the dialog's block because the task keeps using it; it must outlive both.
    CDSLibBatchEncoder encoder(std::make_unique<tasktest::TimedParts>(script, times));
    for (const char* name : {"done.avi", "current.avi"}) {
        CDSLibBEJobEntry job = tasktest::MakeJob(outputs / name);
        ASSERT_EQ(S_OK, encoder.AddJob(job));
    }
    {
        TestDialog dialog;
        auto* task = new CDSGTask(&encoder, DSGTaskLogSettings());
        ASSERT_EQ(S_OK, dialog.AddTask(task, 100, "", ""));
        dialog.answers = {IDYES, IDYES};
        RunModal(dialog, [&](CDialog& d) {
            // The files are made only once the second job is current, so they count as its output
            // and not as files found before the run.
            PumpUntil([&] { return task->GetCurrentFile() == outputs / "current.avi"; });
            for (const char* name : {"current.avi", "current(2).avi"})
                ASSERT_TRUE(tasktest::MakeFileOfSize(outputs / name, 100));
            // The first click asks the cancel question and gets Yes. The second must not ask it
            // again, since the expected list has it once, followed by the question about deleting.
            Click(d, IDCANCEL);
            Click(d, IDCANCEL);
        });
        // Each file name stands on a line of its own, with the break in front of it.
        const CString names = "\n" + outputs / "current.avi" + "\n" + outputs / "current(2).avi";
        const std::vector<std::string> questions = {
            LoadText(IDS_DSG_CANCEL_QUESTION),
            static_cast<LPCSTR>(FormatModuleString(IDS_DSG_DELETE_QUESTION, static_cast<LPCSTR>(names)))};
        EXPECT_EQ(questions, dialog.shown);
    }
    EXPECT_TRUE(testsupport::FileExistsAt(outputs / "done.avi"));
    EXPECT_TRUE(testsupport::FileExistsAt(outputs / "done(2).avi"));
    EXPECT_FALSE(testsupport::FileExistsAt(outputs / "current.avi"));
    EXPECT_FALSE(testsupport::FileExistsAt(outputs / "current(2).avi"));
}

// The job's target exists before the run, but the run has written nothing, so the old file is not
// its output.
TEST(TaskProgressDialog, ACancelBeforeAnyOutputOffersNothingForDeletion)
{
    testsupport::TempFolder outputs;
    ASSERT_TRUE(tasktest::MakeFileOfSize(outputs / "earlier.avi", 100));
    betest::Script script;
    tasktest::SegmentTimes times;
    times.milliseconds = {-1};
    CDSLibBatchEncoder encoder(std::make_unique<tasktest::TimedParts>(script, times));
    CDSLibBEJobEntry job = tasktest::MakeJob(outputs / "earlier.avi");
    ASSERT_EQ(S_OK, encoder.AddJob(job));
    TestDialog dialog;
    ASSERT_EQ(S_OK, dialog.AddTask(new CDSGTask(&encoder, DSGTaskLogSettings()), 100, "", ""));
    // The second Yes should stay unused. If the dialog did offer the file, this answer would have
    // it deleted and both checks below would fail.
    dialog.answers = {IDYES, IDYES};
    RunModal(dialog, [&](CDialog& d) {
        Click(d, IDCANCEL);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(std::vector<std::string>{LoadText(IDS_DSG_CANCEL_QUESTION)}, dialog.shown);
    EXPECT_TRUE(testsupport::FileExistsAt(outputs / "earlier.avi"));
}

// Here the encoder's error comes straight from the worker, with no task passing it on. The message
// box must still appear on the dialog's thread, and the error must be in the log as well.
TEST(TaskProgressDialog, ADirectlyConnectedEncodersErrorIsReportedAndAskedOnTheDialogsThread)
{
    TestDialog dialog;
    auto* task = new ScriptedTask;
    ASSERT_EQ(S_OK, dialog.AddTask(task, 100, "", ""));
    dialog.answers = {IDOK};
    std::atomic<bool> done{false};
    int rows = 0;
    std::string lastRow;
    RunModal(dialog, [&](CDialog& d) {
        task->Do([&](ScriptedTask&) {
            dialog.OnEncoderError(BEErrorInfo());
            // Set after OnEncoderError has returned, so waiting for it covers the whole call.
            done = true;
        });
        PumpUntil([&] { return done.load(); });
        PumpFor(100);
        CListCtrl* list = static_cast<CListCtrl*>(d.GetDlgItem(IDC_DSG_LOG_LIST));
        rows = list->GetItemCount();
        // The last row, third column, read while the dialog and its list still exist.
        lastRow = static_cast<LPCSTR>(list->GetItemText(rows - 1, 2));
        task->Finish();
        PumpUntil([&] { return dialog.GetModel().GetState() == DSG_STATE_COMPLETED; });
    });
    EXPECT_EQ(std::vector<std::string>{"Error occured!!!\nPress OK to proceed."}, dialog.shown);
    // Stops here if nothing was shown, because the next line reads the first entry.
    ASSERT_EQ(1u, dialog.shownOn.size());
    EXPECT_EQ(GetCurrentThreadId(), dialog.shownOn[0]);
    EXPECT_EQ(LoadText(IDS_DSG_ENCODING_ERROR), lastRow);
}
