// The framework's message box on the screen, answered by the test: its
// buttons, check box and remembered answer.
#include "KorMessageBox.h"
#include "MessageBoxDriver.h"
#include "ScreenPicture.h"
#include "WindowTestApp.h"
#include "WindowTestIds.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Shows a box through the application and answers it.
int AskAndAnswer(UINT nID, UINT nType, const std::function<void(HWND)>& answer)
{
    // Blocks until the box closes, so the answer callback must end it with a click or a posted
    // command. The result is whatever AfxMessageBox returned. When a remembered answer applies, no
    // box opens and the callback does not run.
    return ShowAndAnswer([&] { return AfxMessageBox(nID, nType); }, &IsKorMessageBox, answer);
}

CString ButtonText(HWND hBox, int index)
{
    // The zeroed buffer makes a missing button read as an empty caption. Index 0 is the leftmost
    // button, since the ids run on from IDC_KOR_MB_BUTTON1.
    char text[64] = {};
    GetDlgItemTextA(hBox, IDC_KOR_MB_BUTTON1 + index, text, sizeof(text));
    return text;
}

// Pixels of the area that are clearly blue.
int CountBlue(const testsupport::Canvas& shot, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const COLORREF c = shot.Pixel(x, y);
            // White and greys have equal channels and fail both margins. A pixel of (40, 90, 200)
            // counts, as 200 is above 40 + 60 and above 90 + 20.
            count += GetBValue(c) > GetRValue(c) + 60 && GetBValue(c) > GetGValue(c) + 20 ? 1 : 0;
        }
    return count;
}

TEST(MessageBoxWindow, AYesNoBoxWithTheAskBoxIsAnsweredAndTheAnswerRemembered)
{
    // Registered before the first box, so that the answer has an entry to be kept in, which the
    // lookup below reads.
    theApp.RegisterRememberedAnswer(IDS_TEST_OVERWRITE);
    bool checked = false;
    int result = AskAndAnswer(IDS_TEST_OVERWRITE, MB_YESNO | MB_ICONQUESTION | KOR_MB_ASK_CHECKBOX, [&](HWND hBox) {
        std::unique_ptr<testsupport::Canvas> shot = CaptureClient(hBox, "messagebox");
        char caption[64] = {};
        GetWindowTextA(hBox, caption, sizeof(caption));
        EXPECT_STREQ("Bravik Window Tests", caption);
        EXPECT_EQ(CString("&Yes"), ButtonText(hBox, 0));
        EXPECT_EQ(CString("&No"), ButtonText(hBox, 1));
        EXPECT_EQ(nullptr, GetDlgItem(hBox, IDC_KOR_MB_BUTTON1 + 2));
        char check[64] = {};
        GetDlgItemTextA(hBox, IDC_KOR_MB_CHECK, check, sizeof(check));
        EXPECT_STREQ("&Do not ask me again", check);
        // The question icon at (22, 9): its blue disc.
        EXPECT_GT(CountBlue(*shot, 22, 9, 54, 41), 100);
        // Escape does nothing on a Yes/No box.
        SendMessageA(hBox, WM_COMMAND, IDCANCEL, 0);
        // SendMessage returns only after the box has handled the command, so a box that Escape
        // closed would already be gone here.
        EXPECT_TRUE(IsWindowVisible(hBox));
        // Ticked before the click, because the click ends the box and the tick decides whether its
        // answer is kept.
        CheckDlgButton(hBox, IDC_KOR_MB_CHECK, BST_CHECKED);
        checked = true;
        Click(hBox, IDC_KOR_MB_BUTTON1 + 1);
    });
    // Shows that the callback ran to its end; without a box none of the checks in it would have
    // been made.
    EXPECT_TRUE(checked);
    EXPECT_EQ(IDNO, result);
    EXPECT_EQ(IDNO, theApp.FindRememberedAnswer(IDS_TEST_OVERWRITE)->nAnswer);
    // The next time the answer comes at once, without a box.
    bool shown = false;
    // This callback would click Yes, so a box that wrongly opened would change the result as well
    // as set the flag.
    EXPECT_EQ(IDNO, AskAndAnswer(IDS_TEST_OVERWRITE, MB_YESNO | KOR_MB_ASK_CHECKBOX, [&](HWND hBox) {
                  shown = true;
                  Click(hBox, IDC_KOR_MB_BUTTON1);
              }));
    EXPECT_FALSE(shown);
    theApp.SaveRememberedAnswers();
    // The default of 0 is no button's result, so an entry that was not saved cannot pass for an
    // answer.
    EXPECT_EQ(static_cast<UINT>(IDNO), theApp.GetProfileInt("MessageBoxes", "4242", 0));
}

TEST(MessageBoxWindow, FourButtonsWithTheBuiltInCaptionsAndTheFourthAsDefault)
{
    // 0x300 is the fourth-button value of the default button bits. Yes, No and Cancel alone make
    // three buttons; Yes to All, placed second, makes the fourth.
    int result = AskAndAnswer(IDS_TEST_OVERWRITE,
                              MB_YESNOCANCEL | 0x300 | KOR_MB_YESTOALL | KOR_MB_BUILTIN_CAPTIONS | KOR_MB_NOSOUND,
                              [](HWND hBox) {
                                  EXPECT_EQ(CString("&Yes"), ButtonText(hBox, 0));
                                  EXPECT_EQ(CString("&Yes to All"), ButtonText(hBox, 1));
                                  EXPECT_EQ(CString("&No"), ButtonText(hBox, 2));
                                  EXPECT_EQ(CString("&Cancel"), ButtonText(hBox, 3));
                                  EXPECT_FALSE(IsWindowVisible(GetDlgItem(hBox, IDC_KOR_MB_CHECK)));
                                  // DM_GETDEFID returns the id in the low word and a marker in the
                                  // high word, so the whole value would not match.
                                  EXPECT_EQ(IDC_KOR_MB_BUTTON1 + 3, LOWORD(SendMessageA(hBox, DM_GETDEFID, 0, 0)));
                                  // Escape answers Cancel when a Cancel button is shown.
                                  PostMessageA(hBox, WM_COMMAND, IDCANCEL, 0);
                              });
    EXPECT_EQ(IDCANCEL, result);
}

TEST(MessageBoxWindow, EnterClicksTheDefaultButtonAndTheHelpContextIsTheMessagesWhileTheBoxIsUp)
{
    // An arbitrary earlier context, which the box must put back when it closes.
    theApp.m_dwPromptContext = 77;
    DWORD contextWhileUp = 0;
    int result = AskAndAnswer(IDS_TEST_OVERWRITE, MB_OKCANCEL | MB_DEFBUTTON2, [&](HWND hBox) {
        contextWhileUp = theApp.m_dwPromptContext;
        // Enter reaches a dialog as IDOK. The second button, Cancel, is the default here, so the
        // result must be IDCANCEL although an OK button exists.
        PostMessageA(hBox, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(HID_BASE_PROMPT + IDS_TEST_OVERWRITE, contextWhileUp);
    EXPECT_EQ(77u, theApp.m_dwPromptContext);
}

// A modal dialog over the main window has disabled it; the program is in the
// background, so the box goes to the main window's last active pop-up.
TEST(MessageBoxWindow, AMainWindowDisabledBeforeTheBoxStaysDisabledAfterIt)
{
    CWnd main;
    CWnd dialog;
    const CString windowClass = AfxRegisterWndClass(0);
    ASSERT_TRUE(main.CreateEx(0, windowClass, "Main", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    // For a WS_POPUP window the parent argument names the owner, which makes this dialog a pop-up
    // of the main window.
    ASSERT_TRUE(
        dialog.CreateEx(0, windowClass, "Dialog", WS_POPUP | WS_VISIBLE, 50, 50, 200, 100, main.m_hWnd, nullptr));
    theApp.m_pMainWnd = &main;
    dialog.SetActiveWindow();
    // Disabled before the box opens, so a box that simply enabled the main window on closing would
    // fail the check below.
    main.EnableWindow(FALSE);
    ::SetActiveWindow(nullptr);
    AskAndAnswer(IDS_TEST_OVERWRITE, MB_OK, [](HWND hBox) { Click(hBox, IDC_KOR_MB_BUTTON1); });
    EXPECT_FALSE(main.IsWindowEnabled());
    EXPECT_TRUE(dialog.IsWindowEnabled());
    // Cleared before the local windows go, so the application keeps no pointer to a dead object.
    // The owned dialog is destroyed first, because destroying its owner would take it along.
    theApp.m_pMainWnd = nullptr;
    dialog.DestroyWindow();
    main.DestroyWindow();
}

}  // namespace
