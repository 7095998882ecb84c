// Bravik extracts a DVD chapter as a user does: the extraction page opened
// from the task pane, the DVD-Video folder chosen in the folder browser of
// the source's browse button, one chapter checked in the grid, "&Convert".
#include "BravikWindows.h"
#include "ChildProcess.h"
#include "ExtractionPage.h"
#include "support/DShowTestGraph.h"
#include "support/MediaProbe.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace processtests;

// The test DVD's title of 20 s has two chapters, the first of 16 s.
const double kFirstChapterSeconds = 16;
// The disc's sound is cut at its own MP2 frames (1152 samples at 48 kHz): the
// frames that begin in the chapter, at most one more at each end.
const double kDiscAudioFrameSeconds = 1152.0 / 48000;

TEST(ExtractDvdChapter, TheCheckedChapterBecomesAnMp3OfItsLength)
{
    ASSERT_EQ(nullptr, MainWindow()) << "another Bravik runs";
    ResetBravikProfile();
    testsupport::TempFolder folder;
    const CString destination = folder / "Rips";
    CreateDirectoryA(destination, nullptr);
    SetBravikProfileString("Settings", "Dvd2DstPath", destination);
    // The folder browser opens at the disc, where the last disc came from.
    SetBravikProfileString("Settings", "Dvd2SrcPath", testsupport::BuildMediaPath("containers\\ChapterDVD"));

    ChildProcess bravik(BravikPath(), "");
    ASSERT_TRUE(StartedToAPage(bravik));
    ASSERT_TRUE(OpenTaskFromPane(kExtractionHeader)) << ShownPage();
    const HWND page = PageWithHeader(kExtractionHeader);
    ASSERT_TRUE(ChooseSourceInFolderBrowser(page));
    ASSERT_TRUE(WaitForTitleGrid(page));

    // Every chapter is checked: the title's box clears them, then chapter 1 alone.
    ClickTitleCheckBox(page);
    ClickChapterCheckBox(page, 0);
    EXPECT_EQ("Conversion completed", ConvertAndAnswer(page, 120000));

    const std::vector<CString> files = Mp3FilesUnder(destination);
    ASSERT_EQ(1u, files.size());
    const auto probe = testsupport::ProbeFile(files[0]);
    EXPECT_EQ("mp3", testsupport::ValueOf(probe, "audio.codec_name"));
    // Without CDDB a chapter is named after the disc.
    EXPECT_EQ("chapterdvd", testsupport::ValueOf(probe, "format.tags.title"));
    EXPECT_NEAR(kFirstChapterSeconds, testsupport::DecodedSeconds(files[0]), 2 * kDiscAudioFrameSeconds);

    CloseRunningInstance(bravik);
    RegDeleteTreeA(HKEY_CURRENT_USER, kBravikProfileKey);
}

}  // namespace
