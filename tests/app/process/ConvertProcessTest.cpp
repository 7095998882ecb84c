// Bravik converts a file as a user does it: Convert from the task pane, Add,
// the clip picked in the file chooser, a destination typed in, Start, and
// the progress dialog closed at its end. The MP4 on disk holds the clip's
// picture and sound for the clip's length.
#include "BravikWindows.h"
#include "ChildProcess.h"
#include "FileChooser.h"
#include "RemoteListView.h"
#include "UserInput.h"
#include "support/MediaProbe.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace processtests;

// The conversion page's controls, and the number under which its chooser
// remembers the folder.
const int kAddButton = 1412;
const int kFileList = 1416;
const int kDestination = 1421;
const int kStartButton = 1422;
const UINT kAddFolderNumber = 163;

std::string WindowText(HWND hWnd)
{
    char text[256] = {};
    GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

TEST(BravikConvertProcess, AClipPickedInTheChooserBecomesAnMp4OfItsPictureSoundAndLength)
{
    ASSERT_EQ(nullptr, MainWindow()) << "another Bravik runs";
    testsupport::TempFolder folder;
    const CString input = folder / "in";
    const CString output = folder / "out";
    ASSERT_TRUE(CreateDirectoryA(input, nullptr));
    ASSERT_TRUE(CreateDirectoryA(output, nullptr));
    const CString clip = testsupport::MakeClip(input, "clip.mp4", 3.0, "-c:v mpeg4 -c:a aac");
    ASSERT_FALSE(testsupport::ProbeFile(clip).empty());
    ResetBravikProfile();
    RememberChooserFolder(kAddFolderNumber, input);

    ChildProcess bravik(BravikPath(), "");
    ASSERT_TRUE(StartedToAPage(bravik));
    ASSERT_TRUE(OpenTaskFromPane("Convert")) << ShownPage();
    HWND hPage = PageWithHeader("Convert");
    ASSERT_NE(nullptr, hPage);

    ClickWindow(GetDlgItem(hPage, kAddButton));
    HWND hChooser = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (hChooser = FindFileChooser()) != nullptr; }, 10000));
    ASSERT_TRUE(PickInFileChooser(hChooser, {"clip.mp4"}));
    HWND hList = GetDlgItem(hPage, kFileList);
    ASSERT_TRUE(WaitUntil([&] { return ListRowCount(hList) == 1; }, 10000));

    // The destination typed over the one shown.
    ClickWindow(GetDlgItem(hPage, kDestination));
    PressKey(VK_END);
    PressKeyWith(VK_SHIFT, VK_HOME);
    TypeText(std::string(output));
    ClickWindow(GetDlgItem(hPage, kStartButton));
    HWND hProgress = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (hProgress = FindTopLevelWindow("Encoding", 0)) != nullptr; }, 20000));
    // At the end its Cancel button closes it.
    HWND hClose = GetDlgItem(hProgress, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return WindowText(hClose) == "&Close"; }, 120000))
        << MessageBoxText(FindMessageBox()) << " / " << WindowText(hClose);
    ClickWindow(hClose);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(hProgress); }, 10000));

    const auto probe = testsupport::ProbeFile(output + "\\clip.mp4");
    ASSERT_FALSE(probe.empty());
    EXPECT_EQ("mpeg4", testsupport::ValueOf(probe, "video.codec_name"));
    EXPECT_EQ("aac", testsupport::ValueOf(probe, "audio.codec_name"));
    EXPECT_NEAR(3.0, testsupport::ProbeNumber(probe, "format.duration"), 0.3);
    CloseRunningInstance(bravik);
}

}  // namespace
