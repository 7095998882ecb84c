// Capturing sound as a user does: the capture page from the task pane, the
// output file chosen with the page's own "..." button, Start, a few seconds,
// Stop. On disk: an MP3 of the page's format holding at least the time
// recorded (Wine's null sound device records silence).
#include "BravikWindows.h"
#include "ChildProcess.h"
#include "UserInput.h"
#include "support/MediaProbe.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace processtests;

const char kCapturePage[] = "Capture Audio";
const int kOutputFile = 1275;
const int kBrowseButton = 28085;
const int kStartButton = 1018;
const char kFileDialogTitle[] = "Please select a file";

TEST(CaptureProcess, StartAndStopRecordAnMp3OfTheTimeBetween)
{
    ASSERT_EQ(nullptr, MainWindow()) << "another Bravik runs";
    ResetBravikProfile();
    testsupport::TempFolder folder;
    const CString output = folder / "capture.mp3";

    ChildProcess bravik(BravikPath(), "");
    ASSERT_TRUE(StartedToAPage(bravik));
    ASSERT_TRUE(OpenTaskFromPane(kCapturePage)) << ShownPage();
    HWND hPage = PageWithHeader(kCapturePage);

    // "..." opens the file dialog; the name typed over the proposed one, then Enter.
    HWND hBrowse = GetDlgItem(hPage, kBrowseButton);
    // The page just shown still lays itself out: a click then can miss the
    // button, and the user clicks again.
    HWND hDialog = nullptr;
    for (int click = 0; click < 5 && hDialog == nullptr; ++click) {
        ClickWindow(hBrowse);
        WaitUntil([&] { return (hDialog = FindTopLevelWindow(kFileDialogTitle, 0)) != nullptr; }, 3000);
    }
    ASSERT_NE(nullptr, hDialog);
    ASSERT_TRUE(BringToFront(hDialog));
    PressKey(VK_END);
    PressKeyWith(VK_SHIFT, VK_HOME);
    TypeText(static_cast<LPCSTR>(output));
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(hDialog); }, 10000));
    EXPECT_EQ(std::string(output), DialogItemText(hPage, kOutputFile));

    HWND hStart = GetDlgItem(hPage, kStartButton);
    ClickWindow(hStart);
    ASSERT_TRUE(WaitUntil([&] { return DialogItemText(hPage, kStartButton) == "Stop"; }, 10000))
        << DialogItemText(hPage, kStartButton);
    const DWORD started = GetTickCount();
    Sleep(4000);
    ClickWindow(hStart);
    const double recorded = (GetTickCount() - started) / 1000.0;
    EXPECT_TRUE(WaitUntil([&] { return DialogItemText(hPage, kStartButton) == "Start"; }, 10000))
        << DialogItemText(hPage, kStartButton);
    CloseRunningInstance(bravik);

    const std::map<std::string, std::string> probe = testsupport::ProbeFile(output);
    // The page records MP3 at 44.1 kHz stereo.
    EXPECT_EQ("mp3", testsupport::ValueOf(probe, "audio.codec_name"));
    EXPECT_EQ("44100", testsupport::ValueOf(probe, "audio.sample_rate"));
    EXPECT_EQ("2", testsupport::ValueOf(probe, "audio.channels"));
    // All that the device delivered between Start and Stop is kept. The
    // device sets the pace: Wine's null sound device (wine-run's) has no
    // clock and delivers many times real time, so the file is no shorter
    // than the time recorded, and may be longer.
    EXPECT_LE(recorded - 0.5, testsupport::ProbeNumber(probe, "format.duration"));
    RegDeleteTreeA(HKEY_CURRENT_USER, kBravikProfileKey);
}

}  // namespace
