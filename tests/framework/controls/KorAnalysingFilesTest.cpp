// The analysing-files dialog driven the way a page drives it: a worker
// thread examines the files and posts each verdict to the user-interface
// thread, which steps the dialog and lists the files that failed.
#include "KorAnalysingFiles.h"
#include "KorMessagePump.h"
#include "TestParent.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

// Plays a batch of files through the dialog with real window messages and checks what the user
// sees during and after it. RunBatch starts a worker that posts one message for each file and a
// closing one, while the calling thread pulls them from its queue, steps the dialog and runs the
// test's callback. The verdicts travel only as messages, so the dialog is touched by one thread.
// After the batch a test calls Finish, which closes the dialog and returns true, or returns false
// and leaves it open when problems were recorded.
const UINT WM_FILE_EXAMINED = WM_APP + 10;  // wParam: the file's index, lParam: supported
const UINT WM_BATCH_DONE = WM_APP + 11;

CString TextOf(CWnd* pWnd)
{
    CString text;
    pWnd->GetWindowText(text);
    return text;
}

// Both messages are sent, not posted, so the button has handled the whole click by the time this
// returns and the caller can check the result at once.
void Click(CWnd* pButton)
{
    CRect client;
    pButton->GetClientRect(&client);
    const LPARAM at = MAKELPARAM(client.CenterPoint().x, client.CenterPoint().y);
    pButton->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    pButton->SendMessage(WM_LBUTTONUP, 0, at);
}

class AnalysingFiles : public testing::Test
{
protected:
    // Examines the files on a worker thread (only MP3 files are supported)
    // and steps the dialog with each verdict until the worker is done; stops
    // stepping once the user closed the dialog. Calls afterStep with the
    // index of each file stepped.
    void RunBatch(const std::vector<CString>& files, const std::function<void(size_t)>& afterStep = {})
    {
        dialog.m_pOwner = &parent;
        dialog.m_nTotal = static_cast<int>(files.size());
        // Peeking makes Windows create this thread's message queue. It must happen before the
        // worker starts, because PostThreadMessage fails for a thread that has no queue yet.
        MSG msg;
        ::PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
        const DWORD uiThread = ::GetCurrentThreadId();
        // The list is captured by reference, which holds because the worker is joined before
        // RunBatch returns.
        std::thread worker([&files, uiThread] {
            for (size_t i = 0; i < files.size(); ++i) {
                const bool supported = files[i].Right(4).CompareNoCase(".mp3") == 0;
                ::PostThreadMessageA(uiThread, WM_FILE_EXAMINED, i, supported);
            }
            ::PostThreadMessageA(uiThread, WM_BATCH_DONE, 0, 0);
        });
        bool done = false;
        const DWORD start = ::GetTickCount();
        // The unsigned subtraction stays correct when the tick count wraps to zero. The limit of
        // 30 seconds keeps a lost closing message from hanging the test.
        while (!done && ::GetTickCount() - start < 30000) {
            if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
                continue;
            }
            if (msg.message == WM_BATCH_DONE) {
                done = true;
            } else if (msg.message == WM_FILE_EXAMINED) {
                // The loop goes on draining the queue after a close, so the remaining verdicts are
                // discarded and the closing message is still reached.
                if (dialog.m_bClosed)
                    continue;
                const CString& name = files[msg.wParam];
                dialog.StepFile(name);
                if (msg.lParam == 0) {
                    // Inserting at the current count appends, which keeps the failed files in
                    // batch order.
                    dialog.m_ProblemList.InsertItem(dialog.m_ProblemList.GetItemCount(), name);
                    dialog.m_bProblems = true;
                }
                if (afterStep)
                    afterStep(msg.wParam);
            } else {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
        // Joining comes before the assertion, since a failed ASSERT returns at once and destroying
        // a joinable thread would terminate the program.
        worker.join();
        ASSERT_TRUE(done);
    }
    CWnd* Item(int nID) const { return dialog.GetDlgItem(nID); }
    int ProgressPos() const { return static_cast<int>(Item(IDC_KOR_ANALYSING_PROGRESS)->SendMessage(PBM_GETPOS)); }
    int ProgressUpper() const
    {
        return static_cast<int>(Item(IDC_KOR_ANALYSING_PROGRESS)->SendMessage(PBM_GETRANGE, FALSE));
    }

    // Declared before the dialog, so the owner window object is destroyed after the dialog that
    // points to it.
    CTestParent parent;
    CKorAnalysingFiles dialog;
};

TEST_F(AnalysingFiles, ABatchOfOneFileShowsOneStepAndClosesAtTheEnd)
{
    // Collecting the positions also proves that the callback ran exactly once; its own checks
    // would pass unnoticed if it were never called.
    std::vector<int> positions;
    RunBatch({"C:\\Music\\first.mp3"}, [&](size_t) {
        EXPECT_TRUE(dialog.IsWindowVisible());
        EXPECT_EQ(CString("C:\\Music\\first.mp3"), TextOf(Item(IDC_KOR_ANALYSING_FILE)));
        EXPECT_EQ(CString("Analyzing files..."), TextOf(Item(IDC_KOR_ANALYSING_HEADING)));
        EXPECT_EQ(CString("&Cancel"), TextOf(Item(IDOK)));
        EXPECT_FALSE(Item(IDC_KOR_ANALYSING_PROBLEMS)->IsWindowVisible());
        positions.push_back(ProgressPos());
    });
    EXPECT_EQ(std::vector<int>{1}, positions);
    EXPECT_EQ(1, ProgressUpper());
    EXPECT_EQ(1, dialog.GetDone());

    EXPECT_TRUE(dialog.Finish());
    EXPECT_TRUE(dialog.m_bClosed);
    EXPECT_FALSE(dialog.IsWindowVisible());
}

TEST_F(AnalysingFiles, TwoUnsupportedFilesEndWithTheirListAndAnOkButtonThatTheCloseBoxAlsoEnds)
{
    RunBatch({"C:\\Music\\one.xyz", "C:\\Music\\two.abc"});
    EXPECT_EQ(2, dialog.GetDone());
    EXPECT_EQ(2, ProgressPos());

    EXPECT_FALSE(dialog.Finish());
    EXPECT_FALSE(dialog.m_bClosed);
    EXPECT_TRUE(dialog.IsWindowVisible());
    CXListCtrl& list = dialog.m_ProblemList;
    EXPECT_TRUE(list.IsWindowVisible());
    ASSERT_EQ(2, list.GetItemCount());
    EXPECT_EQ(CString("C:\\Music\\one.xyz"), list.GetItemText(0, 0));
    EXPECT_EQ(CString("C:\\Music\\two.abc"), list.GetItemText(1, 0));
    EXPECT_FALSE(Item(IDC_KOR_ANALYSING_PROGRESS)->IsWindowVisible());
    EXPECT_FALSE(Item(IDC_KOR_ANALYSING_FILE)->IsWindowVisible());
    EXPECT_EQ(CString("&OK"), TextOf(Item(IDOK)));
    EXPECT_EQ(CString("The following files are not supported:"), TextOf(Item(IDC_KOR_ANALYSING_HEADING)));

    dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    KorPumpMessages(nullptr, 2000);
    EXPECT_TRUE(dialog.m_bClosed);
    EXPECT_FALSE(dialog.IsWindowVisible());
}

TEST_F(AnalysingFiles, PressingCancelDuringTheBatchClosesTheDialogAndTheRestIsNotStepped)
{
    RunBatch({"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}, [&](size_t index) {
        if (index != 1)
            return;
        ASSERT_EQ(CString("&Cancel"), TextOf(Item(IDOK)));
        Click(Item(IDOK));
        EXPECT_TRUE(dialog.m_bClosed);
        EXPECT_FALSE(dialog.IsWindowVisible());
    });
    // Files 0 and 1 were stepped before the click took effect, so the count stays at 2 and b.mp3
    // remains the current file.
    EXPECT_EQ(2, dialog.GetDone());
    EXPECT_EQ(CString("b.mp3"), dialog.GetCurrentFile());
    // Finish also returns true for a dialog the user has already closed.
    EXPECT_TRUE(dialog.Finish());
    EXPECT_TRUE(dialog.m_bClosed);
}

}  // namespace
