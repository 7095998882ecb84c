// Second starts close together: a playlist, and "close" a moment later. The
// running instance acts on both, in their order.
#include "BravikWindows.h"
#include "ChildProcess.h"
#include "StationFile.h"
#include "support/IcyStreamServer.h"
#include "support/RadioTestStream.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace processtests;

TEST(HandOverBurst, APlaylistAndThenCloseAMomentLaterAreBothActedOn)
{
    ASSERT_EQ(nullptr, MainWindow()) << "another Bravik runs";
    ResetBravikProfile();
    StationFileScope stations({});
    testsupport::IcyStreamServer server;
    server.SetPlans({testsupport::TitledRadioStream()});
    const std::string url = server.Url("/stream").GetString();
    testsupport::TempFolder folder;
    const CString playlist = folder / "handed.pls";
    ASSERT_TRUE(testsupport::WriteFileBytes(playlist, PlaylistText({{"Loopback Radio", url}})));

    ChildProcess running(BravikPath(), "");
    ASSERT_TRUE(StartedToAPage(running));
    {
        ChildProcess withPlaylist(BravikPath(), "\"" + playlist + "\"");
        EXPECT_NE(static_cast<DWORD>(STILL_ACTIVE), withPlaylist.WaitForExit(60000));
    }
    // At once: this start's hand-over follows the last one by the time a start takes.
    ChildProcess closer(BravikPath(), "close");
    EXPECT_NE(static_cast<DWORD>(STILL_ACTIVE), closer.WaitForExit(60000));

    EXPECT_EQ(0u, running.WaitForExit(60000));
    // The station list written at the end holds the playlist's station.
    EXPECT_NE(std::string::npos, testsupport::ReadFileBytes(StationFilePath()).find(url));
    RegDeleteTreeA(HKEY_CURRENT_USER, kBravikProfileKey);
}

}  // namespace
