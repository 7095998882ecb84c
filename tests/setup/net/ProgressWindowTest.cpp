// setup's progress window: its texts, its Cancel, its end.
#include "SetupIds.h"
#include "SetupProgressUi.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The buffer starts zeroed, so a control that is missing reads as an empty text.
std::string ItemText(HWND window, int id)
{
    char text[512] = {};
    GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

// The setters answer -1 while there is no window, 0 when the text was set and 1 after a cancel.
// The steps follow one object through these states in order.
TEST(SetupProgressWindow, TextsOnlyWhileShownAndNotCancelled)
{
    SetupProgressUi progress;
    EXPECT_EQ(nullptr, progress.GetWindow());
    EXPECT_EQ(-1, progress.SetStatusText("too early"));

    // The window keeps 255 of the 300 characters. The title buffer below holds 512, so the cut
    // seen is the window's own and not the test's.
    const std::string caption(300, 'c');
    ASSERT_TRUE(progress.Create(GetModuleHandleA(nullptr), nullptr, caption.c_str()));
    HWND window = progress.GetWindow();
    ASSERT_NE(nullptr, window);
    char title[512] = {};
    GetWindowTextA(window, title, sizeof title);
    EXPECT_EQ(caption.substr(0, 255), title);
    EXPECT_EQ("Cancel", ItemText(window, IDC_PROGRESS_CANCEL));

    EXPECT_EQ(0, progress.SetStatusText("Please wait"));
    EXPECT_EQ(0, progress.SetActionText("Downloading"));
    EXPECT_EQ("Please wait", ItemText(window, IDC_PROGRESS_STATUS));
    EXPECT_EQ("Downloading", ItemText(window, IDC_PROGRESS_ACTION));

    // Escape cancels like the button; later texts are refused and stay.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(progress.IsCancelled());
    EXPECT_EQ(1, progress.SetStatusText("later"));
    EXPECT_EQ(1, progress.SetActionText("later"));
    EXPECT_EQ("Please wait", ItemText(window, IDC_PROGRESS_STATUS));

    // Cancelling left the window up with its texts; Destroy removes it and also clears the
    // cancelled state, so the answer is -1 again and no longer 1.
    progress.Destroy();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(nullptr, progress.GetWindow());
    EXPECT_FALSE(progress.IsCancelled());
    EXPECT_EQ(-1, progress.SetStatusText("too late"));
}

// Advance adds up: 300 and 200 put the bar at 500 of 1000. A new range starts again from 0, for
// the bar as well as for Advanced().
TEST(SetupProgressWindow, RangeAndAdvanceMoveTheBar)
{
    SetupProgressUi progress;
    ASSERT_TRUE(progress.Create(GetModuleHandleA(nullptr), nullptr, "Test"));
    HWND bar = GetDlgItem(progress.GetWindow(), IDC_PROGRESS_BAR);
    progress.SetRange(1000);
    progress.Advance(300);
    progress.Advance(200);
    // FALSE asks for the upper limit of the range.
    EXPECT_EQ(1000, SendMessageA(bar, PBM_GETRANGE, FALSE, 0));
    EXPECT_EQ(500, SendMessageA(bar, PBM_GETPOS, 0, 0));
    progress.SetRange(10);
    EXPECT_EQ(0, SendMessageA(bar, PBM_GETPOS, 0, 0));
    EXPECT_EQ(0u, progress.Advanced());
}

}  // namespace
