// Bravik extracts a CD track as a user does: the extraction page opened from
// the task pane, the drive chosen in the folder browser of the source's
// browse button, one track checked in the grid, "&Convert". The tracks are
// named by a loopback CDDB server.
#include "BravikWindows.h"
#include "ChildProcess.h"
#include "ExtractionPage.h"
#include "support/CddbTestServer.h"
#include "support/DiscImages.h"
#include "support/MappedDrive.h"
#include "support/MediaProbe.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace processtests;

const unsigned kTrackSeconds = 16;
const unsigned kSectorsPerSecond = 75;
const double kSamplesPerMp3Frame = 1152;

TEST(ExtractCdTrack, TheCheckedTrackBecomesAnMp3NamedAndTaggedFromCddb)
{
    ASSERT_EQ(nullptr, MainWindow()) << "another Bravik runs";
    ResetBravikProfile();
    testsupport::TempFolder folder;
    // Two tracks (440 and 660 Hz) in a CD drive.
    const CString disc = folder / "cd";
    CreateDirectoryA(disc, nullptr);
    testsupport::WriteCdImageFromPcm(disc, {testsupport::CdSinePcm(kTrackSeconds * kSectorsPerSecond, 440.0),
                                            testsupport::CdSinePcm(kTrackSeconds * kSectorsPerSecond, 660.0)});
    const testsupport::MappedDrive drive(disc);
    ASSERT_TRUE(drive.IsMapped());
    const testsupport::CddbTestServer cddb;
    const CString destination = folder / "Rips";
    CreateDirectoryA(destination, nullptr);
    SetBravikProfileString("Settings", "CddbServer", "127.0.0.1");
    SetBravikProfileNumber("Settings", "CddbPort", cddb.Port());
    SetBravikProfileString("Settings", "Dvd2DstPath", destination);
    // The folder browser opens at the drive, where the last disc came from.
    SetBravikProfileString("Settings", "Dvd2SrcPath", drive.Root());

    ChildProcess bravik(BravikPath(), "");
    ASSERT_TRUE(StartedToAPage(bravik));
    ASSERT_TRUE(OpenTaskFromPane(kExtractionHeader)) << ShownPage();
    const HWND page = PageWithHeader(kExtractionHeader);
    ASSERT_TRUE(ChooseSourceInFolderBrowser(page));
    ASSERT_TRUE(WaitForTitleGrid(page));
    EXPECT_FALSE(cddb.Requests().empty());

    // Every track is checked: the title's box clears them, then track 2 alone.
    ClickTitleCheckBox(page);
    ClickChapterCheckBox(page, 1);
    EXPECT_EQ("Conversion completed", ConvertAndAnswer(page, 120000));

    const std::vector<CString> files = Mp3FilesUnder(destination);
    ASSERT_EQ(1u, files.size());
    EXPECT_STREQ(destination + "\\Some Artist\\Some Title\\02-Track 2.mp3", files[0]);
    const auto probe = testsupport::ProbeFile(files[0]);
    EXPECT_EQ("mp3", testsupport::ValueOf(probe, "audio.codec_name"));
    EXPECT_EQ("Track 2", testsupport::ValueOf(probe, "format.tags.title"));
    EXPECT_EQ("Some Artist", testsupport::ValueOf(probe, "format.tags.artist"));
    const double rate = testsupport::ProbeNumber(probe, "audio.sample_rate");
    EXPECT_NEAR(kTrackSeconds, testsupport::DecodedSeconds(files[0]), kSamplesPerMp3Frame / rate);

    CloseRunningInstance(bravik);
    RegDeleteTreeA(HKEY_CURRENT_USER, kBravikProfileKey);
}

}  // namespace
