// The engine's messages in setup's progress window: the bar, the action
// shown, the engine's errors in boxes and a Cancel passed on.
#include "EngineUi.h"
#include "MessageBoxWatcher.h"
#include "SetupIds.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds EngineUi messages in the form Windows Installer sends them and reads the effect back from
// the controls of a real progress window. The helpers here fetch the action text, the bar's
// position and its upper limit. The first test is one running sequence in which each step builds
// on the state left by the steps before; the second has its message boxes answered by a watcher
// with a fixed button.
std::string ActionText(const SetupProgressUi& progress)
{
    char text[512] = {};
    GetDlgItemTextA(progress.GetWindow(), IDC_PROGRESS_ACTION, text, sizeof text);
    return text;
}

LRESULT BarPosition(const SetupProgressUi& progress)
{
    return SendDlgItemMessageA(progress.GetWindow(), IDC_PROGRESS_BAR, PBM_GETPOS, 0, 0);
}

LRESULT BarRange(const SetupProgressUi& progress)
{
    // With FALSE, PBM_GETRANGE returns the upper limit; TRUE would give the lower one.
    return SendDlgItemMessageA(progress.GetWindow(), IDC_PROGRESS_BAR, PBM_GETRANGE, FALSE, 0);
}

TEST(SetupEngineUi, ProgressAndActionsMoveTheWindow)
{
    SetupProgressUi progress;
    ASSERT_TRUE(progress.Create(GetModuleHandleA(nullptr), nullptr, "Test"));
    EngineUi ui(progress, "Test");
    // The order counts. "1: 0" sets the range and empties the bar, "1: 2" adds its ticks and "1:
    // 3" widens the range, from 1000 to 1500. "1: 1" with "3: 1" makes each data message add 100,
    // so 300 becomes 400, then 500, until "3: 0" switches that off and the third file leaves 500.
    struct Step
    {
        UINT type;
        const char* message;
        LRESULT range;
        LRESULT position;
        const char* action;
    } steps[] = {
        {INSTALLMESSAGE_PROGRESS, "1: 0 2: 1000 3: 0 4: 0 ", 1000, 0, ""},
        {INSTALLMESSAGE_ACTIONSTART, "Action 10:12:01: InstallFiles. Copying new files", 1000, 0, "Copying new files"},
        {INSTALLMESSAGE_PROGRESS, "1: 2 2: 300 ", 1000, 300, "Copying new files"},
        {INSTALLMESSAGE_PROGRESS, "1: 3 2: 500 ", 1500, 300, "Copying new files"},
        // Each action data message moves the bar by the ticks given.
        {INSTALLMESSAGE_PROGRESS, "1: 1 2: 100 3: 1 ", 1500, 300, "Copying new files"},
        {INSTALLMESSAGE_ACTIONDATA, "File: a.dll", 1500, 400, "Copying new files"},
        {INSTALLMESSAGE_ACTIONDATA, "File: b.dll", 1500, 500, "Copying new files"},
        {INSTALLMESSAGE_PROGRESS, "1: 1 2: 100 3: 0 ", 1500, 500, "Copying new files"},
        {INSTALLMESSAGE_ACTIONDATA, "File: c.dll", 1500, 500, "Copying new files"},
        // Without a description the action's name.
        {INSTALLMESSAGE_ACTIONSTART, "Action 10:12:02: WriteRegistryValues. ", 1500, 500, "WriteRegistryValues"},
        {INSTALLMESSAGE_PROGRESS, "1: 0 2: 20 3: 0 4: 1 ", 20, 0, "WriteRegistryValues"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.message);
        EXPECT_EQ(IDOK, ui.OnMessage(step.type, step.message));
        EXPECT_EQ(step.range, BarRange(progress));
        EXPECT_EQ(step.position, BarPosition(progress));
        EXPECT_EQ(step.action, ActionText(progress));
    }
    EXPECT_FALSE(ui.ToldError());

    // After the user's Cancel every message answers so.
    progress.Cancel();
    EXPECT_EQ(IDCANCEL, ui.OnMessage(INSTALLMESSAGE_PROGRESS, "1: 2 2: 1 "));
    EXPECT_EQ(IDCANCEL, ui.OnMessage(INSTALLMESSAGE_ACTIONSTART, "Action 10:12:03: InstallFinalize. "));
}

TEST(SetupEngineUi, ErrorsShownInBoxesWithTheirButtons)
{
    SetupProgressUi progress;
    ASSERT_TRUE(progress.Create(GetModuleHandleA(nullptr), nullptr, "Test"));
    EngineUi ui(progress, "Test");
    // Must be in place before the calls: the IDRETRY it answers with is what OnMessage has to hand
    // back.
    MessageBoxWatcher watcher(IDRETRY);
    EXPECT_EQ(IDRETRY, ui.OnMessage(INSTALLMESSAGE_WARNING | MB_RETRYCANCEL, "Disk is full."));
    // A warning, though shown in a box, does not count as an error told; only an error with text
    // does.
    EXPECT_FALSE(ui.ToldError());
    EXPECT_EQ(0, ui.OnMessage(INSTALLMESSAGE_ERROR, ""));  // nothing to tell: left to the engine
    EXPECT_FALSE(ui.ToldError());
    EXPECT_EQ(IDRETRY, ui.OnMessage(INSTALLMESSAGE_ERROR | MB_RETRYCANCEL, "Error 1310. Cannot write."));
    EXPECT_TRUE(ui.ToldError());
    // Three messages but two boxes: the empty error opened none.
    EXPECT_EQ((std::vector<std::string>{"Disk is full.", "Error 1310. Cannot write."}), watcher.Texts());
}

}  // namespace
