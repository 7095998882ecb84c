// A file in the player window with the file engine: it plays in the picture
// child, its paused picture is saved, it stops at its end and starts again,
// a click on the seek bar moves it on, and the owner hears of the next
// segment on its own thread.
#include "PlayerWindowFixture.h"

#include "support/TempFolder.h"
#include "support/ThreadPump.h"

namespace {

class FilePlayback : public PlayerWindowTest
{
};

}  // namespace

TEST_F(FilePlayback, AFilePlaysInThePlayersPictureChild)
{
    ASSERT_EQ(S_OK, player.OpenFile(Media("raw.avi")));
    EXPECT_EQ(2 * SECOND, player.GetDuration());
    ASSERT_EQ(S_OK, player.Play());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return player.GetPosition() >= SECOND / 2; }, 10000));
    EXPECT_TRUE(player.Heard(DSG_NOTIFY_POSITION, 0));

    ASSERT_NO_FATAL_FAILURE(ExpectRendererInPictureChild());

    // The player's own rows are on the screen: the title and "Playing" with the time;
    // so is a frame of the test pattern.
    const ScreenShot shot("preview-player-file.png");
    ASSERT_TRUE(shot.Taken());
    EXPECT_GT(shot.PictureColours(player), 100u);
    CRect title(0, 0, 320, 18), status(0, 238, 320, 256);
    player.ClientToScreen(&title);
    player.ClientToScreen(&status);
    EXPECT_GT(shot.Colours(title), 2u);
    EXPECT_GT(shot.Colours(status), 2u);
    player.Stop();
}

TEST_F(FilePlayback, APausedPictureBecomesA160By120JpegAndAPlayingOneNothing)
{
    testsupport::TempFolder folder;
    const CString path = folder / "thumb.jpg";
    ASSERT_EQ(S_OK, player.OpenFile(Media("raw.avi")));
    ASSERT_EQ(S_OK, player.Play());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return player.GetPosition() > 0; }, 10000));
    EXPECT_EQ(S_FALSE, player.SaveSnapshot(path));
    EXPECT_FALSE(testsupport::FileExistsAt(path));

    ASSERT_EQ(S_OK, player.Pause());
    testsupport::PumpFor(300);
    ASSERT_EQ(S_OK, player.SaveSnapshot(path));
    const PictureFile picture(path);
    EXPECT_TRUE(picture.jpeg);
    EXPECT_EQ(160u, picture.width);
    EXPECT_EQ(120u, picture.height);
    // A frame of the test pattern, not an empty picture.
    EXPECT_GT(picture.colours, 100u);
}

TEST_F(FilePlayback, AFilePlayedToItsEndStopsThereAndPlaysAgainFromTheStart)
{
    ASSERT_EQ(S_OK, player.OpenFile(Media("raw.avi")));
    ASSERT_EQ(S_OK, player.Play());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return player.GetState() == Stopped; }, 15000));
    EXPECT_EQ(2 * SECOND, player.GetPosition());
    ASSERT_EQ(S_OK, player.Play());
    testsupport::PumpFor(700);
    EXPECT_EQ(Playing, player.GetState());
    EXPECT_LT(player.GetPosition(), 3 * SECOND / 2);
    player.Stop();
}

TEST_F(FilePlayback, AClickOnTheSeekBarWhilePlayingMovesOnAndPlaysToTheEnd)
{
    ASSERT_EQ(S_OK, player.OpenFile(Media("raw.avi")));
    ASSERT_EQ(S_OK, player.Play());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return player.GetPosition() > 0; }, 10000));
    // Three quarters of the track is 1.5 s.
    ClickThreeQuartersAlongTheSeekBar();
    EXPECT_GE(player.GetPosition(), 14 * SECOND / 10);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return player.GetState() == Stopped; }, 10000));
    EXPECT_EQ(2 * SECOND, player.GetPosition());
}

TEST_F(FilePlayback, TheOwnerHearsOfTheNextSegmentOnItsOwnThread)
{
    ASSERT_EQ(S_OK, player.OpenSegments({{Media("raw.avi"), 0, SECOND}, {Media("raw.avi"), SECOND, 2 * SECOND}}));
    EXPECT_EQ(2 * SECOND, player.GetDuration());
    ASSERT_EQ(S_OK, player.Play());
    EXPECT_TRUE(player.Heard(DSG_NOTIFY_SEGMENT_CHANGED, 0));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return player.Heard(DSG_NOTIFY_SEGMENT_CHANGED, 1); }, 15000));
    EXPECT_EQ((std::set<DWORD>{GetCurrentThreadId()}), player.threads);
    player.Stop();
}
