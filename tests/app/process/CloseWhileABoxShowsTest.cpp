// A second start's "close" while a page shows a message box: the page and its
// box stay, and Bravik closes once the user has answered the box.
#include "BravikWindows.h"
#include "ChildProcess.h"
#include "UserInput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace processtests;

// The conversion page's Start button.
const int kStartButton = 1422;

TEST(CloseWhileABoxShows, TheCloseWaitsUntilThePagesBoxIsAnswered)
{
    ASSERT_EQ(nullptr, MainWindow()) << "another Bravik runs";
    ResetBravikProfile();
    ChildProcess bravik(BravikPath(), "");
    ASSERT_TRUE(StartedToAPage(bravik));
    ASSERT_TRUE(OpenTaskFromPane("Convert")) << ShownPage();
    HWND hPage = PageWithHeader("Convert");
    ASSERT_NE(nullptr, hPage);
    // Start with nothing in the list: the page says so in a box.
    ClickWindow(GetDlgItem(hPage, kStartButton));
    HWND hBox = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (hBox = FindMessageBox()) != nullptr; }, 10000));
    const std::string text = MessageBoxText(hBox);

    {
        ChildProcess closer(BravikPath(), "close");
        EXPECT_NE(static_cast<DWORD>(STILL_ACTIVE), closer.WaitForExit(60000));
    }
    EXPECT_FALSE(WaitUntil([] { return MainWindow() == nullptr; }, 5000)) << "closed under the box";
    EXPECT_TRUE(IsWindow(hPage));
    EXPECT_TRUE(IsWindow(hBox));
    EXPECT_EQ(static_cast<DWORD>(STILL_ACTIVE), bravik.WaitForExit(0));

    EXPECT_EQ(text, AnswerMessageBoxWithFirstButton());
    EXPECT_EQ(0u, bravik.WaitForExit(60000));
    EXPECT_TRUE(WaitUntil([] { return MainWindow() == nullptr; }, 10000));
}

}  // namespace
