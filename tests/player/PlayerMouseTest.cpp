// The seek bar under the mouse: the thumb dragged (finer with Shift or Ctrl),
// clicks beside it, and its hot state. The default look on 320 x 300 puts
// the seek bar at y 256 to 266, its track from x 13 to 307 (294 pixels).
#include "TestPlayer.h"

#include <gtest/gtest.h>

namespace {

const int SEEK_Y = 261;

class PlayerMouse : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, player.OpenFile("a.avi"));
        ASSERT_NE(nullptr, player.file);
    }
    std::vector<std::string> CallsSince(size_t first) const
    {
        const auto& calls = player.file->timeline.calls;
        return std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(first), calls.end());
    }

    TestPlayer player;
};

}  // namespace

TEST_F(PlayerMouse, DraggingTheThumbPausesTheEngineAndSeeksOnlyAtTheRelease)
{
    ASSERT_EQ(S_OK, player.Play());
    const CPoint thumb = player.ThumbCentre();
    ASSERT_EQ(13, thumb.x);
    const size_t before = player.file->timeline.calls.size();
    player.MouseDown(thumb);
    EXPECT_EQ((std::vector<std::string>{"Pause"}), CallsSince(before));
    EXPECT_FALSE(player.timer);
    EXPECT_TRUE(player.mouseCaptured);
    EXPECT_EQ(2, player.GetThumbState());
    EXPECT_EQ(Playing, player.GetState());

    player.MouseMove(CPoint(160, SEEK_Y), MK_LBUTTON);
    EXPECT_EQ(5 * SECOND, player.GetPosition());
    // With Shift the mouse moves the position ten times slower from where the key was first held.
    player.MouseMove(CPoint(190, SEEK_Y), MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(60000000, player.GetPosition());
    player.MouseMove(CPoint(220, SEEK_Y), MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(61200000, player.GetPosition());
    player.MouseMove(CPoint(220, SEEK_Y), MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ(61200000, player.GetPosition());
    EXPECT_EQ((std::vector<std::string>{"Pause"}), CallsSince(before));

    player.MouseUp(CPoint(220, SEEK_Y));
    EXPECT_EQ((std::vector<std::string>{"Pause", "SetPosition 6120ms", "Run"}), CallsSince(before));
    EXPECT_TRUE(player.timer);
    EXPECT_FALSE(player.mouseCaptured);
    // The thumb moved away from under the mouse.
    EXPECT_EQ(0, player.GetThumbState());
}

TEST_F(PlayerMouse, AClickBesideTheThumbSeeksAtOnceInEveryStateButNoFile)
{
    const size_t before = player.file->timeline.calls.size();
    player.MouseDown(CPoint(160, SEEK_Y));
    EXPECT_EQ((std::vector<std::string>{"SetPosition 5000ms"}), CallsSince(before));
    EXPECT_EQ(5 * SECOND, player.GetPosition());
    EXPECT_EQ(Stopped, player.GetState());
    EXPECT_EQ(160, player.ThumbCentre().x);
    player.MouseUp(CPoint(160, SEEK_Y));

    player.Play();
    player.Pause();
    player.MouseDown(CPoint(307, SEEK_Y));
    EXPECT_EQ("SetPosition 10000ms", player.file->timeline.calls.back());
    EXPECT_EQ(Paused, player.GetState());
    player.MouseUp(CPoint(307, SEEK_Y));

    ASSERT_EQ(S_OK, player.OpenFile(""));
    const size_t cleared = player.file->timeline.calls.size();
    player.MouseDown(CPoint(160, SEEK_Y));
    EXPECT_EQ(cleared, player.file->timeline.calls.size());
}

TEST_F(PlayerMouse, TheThumbIsHotUnderTheMouseWhileThereIsASource)
{
    const CPoint thumb = player.ThumbCentre();
    player.MouseMove(thumb, 0);
    EXPECT_EQ(1, player.GetThumbState());
    player.MouseMove(CPoint(200, SEEK_Y), 0);
    EXPECT_EQ(0, player.GetThumbState());

    // In full screen the mouse belongs to the picture.
    player.file->video.fullScreen = TRUE;
    player.MouseMove(thumb, 0);
    EXPECT_EQ(0, player.GetThumbState());
    player.file->video.fullScreen = FALSE;

    ASSERT_EQ(S_OK, player.OpenFile(""));
    player.MouseMove(CPoint(thumb.x, thumb.y + 1), 0);
    EXPECT_EQ(0, player.GetThumbState());
}
