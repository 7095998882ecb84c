// The disc progress dialog running a task of the test's own: what the
// worker reports reaches the log, the bars and the owner's caption; Close
// ends a modeless dialog through its owner and a modal one by the outcome;
// the cancel question; the task's own questions; the countdown; the screen saver.
#include "DiscPageTestApp.h"
#include "KORTaskProgressDialog.h"
#include "KORTaskProgressResource.h"

#include "support/ModalDialog.h"
#include "support/ThreadPump.h"

#include <KorAppHelpers.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// Reports a line and half of its work, may ask a question and count down,
// then waits to be released or cancelled.
class GateTask : public KOR::Task
{
public:
    // Runs on the worker thread while the test steers it from the user interface thread. What it
    // does depends on the fields below, and it stays in the loop until the test releases or
    // cancels it.
    int Execute() override
    {
        AddReport("Checking the disc", KOR::ReportInformation);
        if (halfway)
            BroadcastProgress(50, 50);
        // The worker is held here until the box is answered, so the test has to pump messages
        // meanwhile.
        if (ask)
            answer = MessageBox("Insert a disc", MB_OKCANCEL);
        if (countdown > 0)
            BroadcastStepStarted(countdown);
        while (!release && !IsCancelRequested())
            Sleep(5);
        // Asked before the result is returned, so a cancelled task reports TaskCancelled even when
        // it was released too.
        if (IsCancelRequested())
            return KOR::TaskCancelled;
        return result;
    }

    // Atomic because one thread writes it while the other reads it. The plain fields have to be
    // set before the task starts.
    std::atomic<bool> release{false};
    bool halfway = true;
    bool ask = false;
    // Zero stands for not answered yet; the button ids that a message box returns are not zero.
    std::atomic<int> answer{0};
    int countdown = 0;
    int result = 0;
};

class TaskProgressDialog : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(owner.Create()); }
    void TearDown() override
    {
        // A failed test may leave the dialog open. It goes before its owner, whose caption it
        // restores when its window is destroyed.
        if (dialog && dialog->GetSafeHwnd() != nullptr)
            dialog->DestroyWindow();
        dialog.reset();
        owner.DestroyWindow();
    }

    // A dialog over the owner with the task, shown modeless (or not yet made modal).
    GateTask* Start(bool modeless = true)
    {
        // Gives the dialog one task of weight 100, the full sum it needs to start. The returned
        // pointer is for steering the task; the test never deletes it.
        dialog = std::make_unique<CKORTaskProgressDialog>(&owner);
        auto* task = new GateTask;
        EXPECT_EQ(S_OK, dialog->AddTask(task, 100, "Erase RW Media", "Quick Erase"));
        // Set before the window exists. It decides whether Close sends a message to the owner or
        // ends a modal loop with a result.
        dialog->m_bModal = !modeless;
        if (modeless) {
            // Creating the window also sets the task going; no separate start call follows.
            EXPECT_TRUE(dialog->Create(IDD_KOR_TASK_PROGRESS, &owner));
            dialog->ShowWindow(SW_SHOW);
        }
        return task;
    }

    CString Text(UINT id)
    {
        CString text;
        dialog->GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    CString OwnerCaption()
    {
        CString text;
        owner.GetWindowText(text);
        return text;
    }
    // Looks for a cell, in one of the three columns, whose whole text is equal; a part of a longer
    // line does not count.
    bool LogHas(LPCSTR text)
    {
        auto* list = static_cast<CListCtrl*>(dialog->GetDlgItem(IDC_KTP_LOG_LIST));
        for (int row = 0; row < list->GetItemCount(); ++row)
            for (int column = 0; column < 3; ++column)
                if (list->GetItemText(row, column) == text)
                    return true;
        return false;
    }
    // One button serves both purposes under the id IDCANCEL; its caption tells whether it cancels
    // or closes.
    void ClickCancelOrClose() { dialog->SendMessage(WM_COMMAND, IDCANCEL); }
    bool WaitForEnd(int state)
    {
        return testsupport::PumpUntil([&] { return dialog->GetEndState() == state; }, 20000);
    }

    DiscPageTestApp app;
    DialogOwner owner;
    std::unique_ptr<CKORTaskProgressDialog> dialog;
};

TEST_F(TaskProgressDialog, AModelessRunShowsItsReportsAndPercentThenCloseTellsTheOwner)
{
    GateTask* task = Start();
    // The report line was sent before the progress, so once the bar shows 50 % the log can be
    // checked without more waiting.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Text(IDC_KTP_OVERALL_BAR) == "50 %"; }));
    EXPECT_TRUE(LogHas("Checking the disc"));
    EXPECT_STREQ("(50%) Owner", OwnerCaption());
    EXPECT_STREQ("50 %", Text(IDC_KTP_CURRENT_BAR));
    EXPECT_STREQ("&Cancel", Text(IDCANCEL));

    task->release = true;
    ASSERT_TRUE(WaitForEnd(DISC_PROGRESS_COMPLETED));
    EXPECT_STREQ("&Close", Text(IDCANCEL));
    EXPECT_STREQ("100 %", Text(IDC_KTP_OVERALL_BAR));
    // The end of the task alone tells the owner nothing; the message goes out when the user closes
    // the dialog.
    EXPECT_EQ(0, owner.finished);
    ClickCancelOrClose();
    testsupport::PumpPending();
    EXPECT_EQ(1, owner.finished);
    EXPECT_TRUE(app.messages.empty()) << app.Messages();

    // The owner gets its caption back with the dialog's window.
    dialog->DestroyWindow();
    EXPECT_STREQ("Owner", OwnerCaption());
}

TEST_F(TaskProgressDialog, AModalDialogEndsByTheOutcomeOfItsTask)
{
    const struct
    {
        int taskResult;
        int endState;
        INT_PTR dialogResult;
    } cases[] = {
        {KOR::TaskCompleted, DISC_PROGRESS_COMPLETED, IDOK},
        {E_FAIL, DISC_PROGRESS_CANCELLED, IDCANCEL},  // a failed task ends too, without a cancel question
    };
    for (const auto& c : cases) {
        // Only prepares the dialog. Result and release are set before the modal loop starts the
        // task, which then ends without waiting.
        GateTask* task = Start(false);
        task->result = c.taskResult;
        task->release = true;
        // The function runs while the modal loop is active. Its click on Close ends the loop, and
        // RunModal returns the dialog's result.
        const INT_PTR result = RunModal(*dialog, [&](CDialog&) {
            ASSERT_TRUE(WaitForEnd(c.endState));
            EXPECT_STREQ("&Close", Text(IDCANCEL));
            ClickCancelOrClose();
        });
        EXPECT_EQ(c.dialogResult, result) << c.taskResult;
        EXPECT_TRUE(app.messages.empty()) << app.Messages();
        // The next round needs a new dialog with a new task.
        dialog.reset();
    }
}

TEST_F(TaskProgressDialog, NoToTheCancelQuestionLeavesTheTaskRunningAndYesCancelsIt)
{
    GateTask* task = Start();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return LogHas("Checking the disc"); }));

    app.answers = {IDNO};
    ClickCancelOrClose();
    ASSERT_EQ(1u, app.messageTexts.size());
    EXPECT_STREQ(LoadModuleString(IDS_KTP_CANCEL_QUESTION), app.messageTexts[0]);
    // Gives a wrongly sent cancel time to take effect before the state is checked.
    testsupport::PumpFor(100);
    EXPECT_EQ(DISC_PROGRESS_RUNNING, dialog->GetEndState());
    EXPECT_EQ(KOR::TaskRunning, task->GetState());
    EXPECT_STREQ("&Cancel", Text(IDCANCEL));

    app.answers = {IDYES};
    ClickCancelOrClose();
    // Checked without pumping: after a Yes the click returns only when the task has ended.
    EXPECT_EQ(DISC_PROGRESS_CANCELLED, dialog->GetEndState());
    EXPECT_EQ(KOR::TaskCancelled, task->GetState());
    EXPECT_STREQ("&Close", Text(IDCANCEL));
    ClickCancelOrClose();
    testsupport::PumpPending();
    EXPECT_EQ(1, owner.finished);
    // Two questions for three clicks, since the last click only closed the dialog.
    EXPECT_EQ(2u, app.messages.size()) << app.Messages();
}

TEST_F(TaskProgressDialog, TheTasksQuestionsAreAskedOnTheDialogsThread)
{
    const DWORD uiThread = GetCurrentThreadId();
    // Built by hand and not with Start, because the task could reach its question before the test
    // had set ask and the answer.
    GateTask* task = new GateTask;
    task->ask = true;
    dialog = std::make_unique<CKORTaskProgressDialog>(&owner);
    ASSERT_EQ(S_OK, dialog->AddTask(task, 100, "Erase RW Media", "Quick Erase"));
    dialog->m_bModal = false;
    app.answers = {IDCANCEL};
    ASSERT_TRUE(dialog->Create(IDD_KOR_TASK_PROGRESS, &owner));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return task->answer != 0; }));
    EXPECT_EQ(IDCANCEL, task->answer);
    ASSERT_EQ(1u, app.messageTexts.size());
    EXPECT_STREQ("Insert a disc", app.messageTexts[0]);
    // The worker asked, but the box was shown by the thread that owns the dialog.
    EXPECT_EQ(uiThread, app.messageThread);
    // The Cancel answer only goes back to the task. It does not cancel the run, which still ends
    // as completed.
    task->release = true;
    ASSERT_TRUE(WaitForEnd(DISC_PROGRESS_COMPLETED));
}

TEST_F(TaskProgressDialog, APhaseOfKnownLengthMovesTheBarsEachSecond)
{
    dialog = std::make_unique<CKORTaskProgressDialog>(&owner);
    auto* task = new GateTask;
    task->halfway = false;  // the overall percent never goes back
    // A phase of 30 seconds: after one second 29 are left, and 100 - 96.67 gives 3.33, shown as 3
    // %.
    task->countdown = 30;
    ASSERT_EQ(S_OK, dialog->AddTask(task, 100, "Erase RW Media", "Quick Erase"));
    dialog->m_bModal = false;
    ASSERT_TRUE(dialog->Create(IDD_KOR_TASK_PROGRESS, &owner));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return LogHas("Checking the disc"); }));
    EXPECT_STREQ("0 %", Text(IDC_KTP_OVERALL_BAR));
    // 100 - 100 x 29 / 30 after the first second.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Text(IDC_KTP_OVERALL_BAR) == "3 %"; }, 3000))
        << Text(IDC_KTP_OVERALL_BAR).GetString();
    // The only task has the whole weight of 100, so the current and the overall bar agree.
    EXPECT_STREQ("3 %", Text(IDC_KTP_CURRENT_BAR));
    EXPECT_STREQ("(3%) Owner", OwnerCaption());
    task->release = true;
    ASSERT_TRUE(WaitForEnd(DISC_PROGRESS_COMPLETED));
}

TEST_F(TaskProgressDialog, ADialogWhoseTasksCannotStartEndsAtOnce)
{
    dialog = std::make_unique<CKORTaskProgressDialog>(&owner);
    // The task itself is fine; the sum of 60 is what keeps the dialog from starting it.
    ASSERT_EQ(S_OK, dialog->AddTask(new GateTask, 60, "Erase RW Media", "Quick Erase"));  // weights short of 100
    dialog->m_bModal = false;
    ASSERT_TRUE(dialog->Create(IDD_KOR_TASK_PROGRESS, &owner));
    testsupport::PumpPending();
    ASSERT_EQ(1u, app.messageTexts.size());
    EXPECT_STREQ("Can't start tasks", app.messageTexts[0]);
    // The owner is told without a click on Close, because there is no run to wait for.
    EXPECT_EQ(1, owner.finished);
}

TEST_F(TaskProgressDialog, TheScreenSaverIsOffWhileADialogIsOpenOnlyWhenItWasOn)
{
    BOOL saved = FALSE;
    // The setting belongs to the whole desktop session, so the user's value is kept and put back
    // at the end.
    SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &saved, 0);
    for (BOOL before : {TRUE, FALSE}) {
        SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, before, nullptr, 0);
        {
            // No window is created: constructing the dialog object is enough to switch the screen
            // saver off, and destroying it to restore it.
            auto first = std::make_unique<CKORTaskProgressDialog>(&owner);
            auto second = std::make_unique<CKORTaskProgressDialog>(&owner);
            // Preset to the opposite of what is expected, so a query that fails cannot pass the
            // check.
            BOOL active = TRUE;
            SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
            EXPECT_FALSE(active) << before;
            // The first dialog to end must not bring the screen saver back while the second still
            // needs it off.
            first.reset();
            SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
            EXPECT_FALSE(active) << "one dialog still open";
        }
        BOOL after = !before;
        SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &after, 0);
        // With TRUE before, the last dialog switches it on again; with FALSE before, it has to
        // stay off.
        EXPECT_EQ(before, after);
    }
    // Reached even when a check above fails, because this test uses EXPECT and no ASSERT.
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, saved, nullptr, 0);
}

}  // namespace
