// A DVD title in the player window with the disc engine: the caption, the
// title and chapter, the picture's window inside the player, a chapter
// opened at Play, the paused picture on the screen and saved.
#include "PlayerWindowFixture.h"

#include "support/TempFolder.h"
#include "support/ThreadPump.h"

namespace {

class DiscPlayback : public PlayerWindowTest
{
};

}  // namespace

TEST_F(DiscPlayback, ATitleOpensIntoThePlayersPictureChild)
{
    ASSERT_EQ(S_OK, player.OpenDisc(Media("DVD"), 0, -1, -1, -1));
    EXPECT_EQ(CString("Title: 1"), player.GetTitleText());
    int title = 0, chapter = 0;
    EXPECT_EQ(S_OK, player.GetTitleChapter(&title, &chapter));
    EXPECT_EQ(0, title);
    EXPECT_EQ(65535, chapter);
    EXPECT_EQ(Stopped, player.GetState());

    ASSERT_NO_FATAL_FAILURE(ExpectRendererInPictureChild());
}

TEST_F(DiscPlayback, AChapterRememberedForPlayOpensThenWithItsStream)
{
    player.openOnPlay = true;
    ASSERT_EQ(S_OK, player.OpenDisc(Media("DVD"), 1, 0, -1, -1));
    EXPECT_EQ(CString("Title: 2 Chapter: 1"), player.GetTitleText());
    ASSERT_EQ(S_OK, player.Play());
    EXPECT_TRUE(player.opened);
    EXPECT_EQ(Playing, player.GetState());
    int title = 0, chapter = 0;
    EXPECT_EQ(S_OK, player.GetTitleChapter(&title, &chapter));
    EXPECT_EQ(1, title);
    EXPECT_EQ(0, chapter);
    EXPECT_EQ(S_OK, player.Stop());
    EXPECT_EQ(Stopped, player.GetState());
}

TEST_F(DiscPlayback, AFolderWithoutADiscStaysLoading)
{
    EXPECT_TRUE(FAILED(player.OpenDisc(Media(""), 0, -1, -1, -1)));
    EXPECT_EQ(CString("Loading..."), player.GetTitleText());
}

TEST_F(DiscPlayback, ATitlePlaysAndItsPausedPictureIsTheSnapshot)
{
    ASSERT_EQ(S_OK, player.OpenDisc(Media("DVD"), 0, -1, -1, -1));
    ASSERT_EQ(S_OK, player.Play());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return player.GetPosition() >= SECOND / 2; }, 15000));
    EXPECT_TRUE(player.Heard(DSG_NOTIFY_POSITION, 0));
    ASSERT_EQ(S_OK, player.Pause());
    testsupport::PumpFor(300);
    // The paused frame is on the screen.
    const ScreenShot shot("preview-player-dvd.png");
    ASSERT_TRUE(shot.Taken());
    EXPECT_GT(shot.PictureColours(player), 100u);

    testsupport::TempFolder folder;
    const CString path = folder / "title.jpg";
    ASSERT_EQ(S_OK, player.SaveSnapshot(path));
    const PictureFile picture(path);
    EXPECT_TRUE(picture.jpeg);
    EXPECT_EQ(160u, picture.width);
    EXPECT_EQ(120u, picture.height);
    // A frame of the test pattern.
    EXPECT_GT(picture.colours, 100u);
    player.Stop();
}

TEST_F(DiscPlayback, AClickOnTheSeekBarMovesTheTitleOnAndItPlaysToItsEndAndAgain)
{
    ASSERT_EQ(S_OK, player.OpenDisc(Media("DVD"), 0, -1, -1, -1));
    EXPECT_NEAR(2.0, static_cast<double>(player.GetDuration()) / SECOND, 0.1);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(S_OK, player.Play());
        ASSERT_TRUE(testsupport::PumpUntil([&] { return player.GetPosition() > 0; }, 10000));
        // Three quarters of the track is 1.5 s.
        ClickThreeQuartersAlongTheSeekBar();
        EXPECT_GE(player.GetPosition(), 14 * SECOND / 10);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return player.GetState() == Stopped; }, 10000)) << round;
    }
}
