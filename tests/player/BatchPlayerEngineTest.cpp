// The file engine on real media files without a window: its interfaces, the
// video record of each segment, and the owner told of a segment change only
// while it plays.
#include "DSGBatchPlayer.h"
#include "DSGPlayerTexts.h"
#include "TestPlayer.h"

#include "support/DShowTestGraph.h"

#include <gtest/gtest.h>

namespace {

std::wstring Media(LPCSTR name)
{
    return DSGWide(testsupport::BuildMediaPath(name));
}

class BatchPlayerEngine : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(engine.IsComplete());
        ASSERT_EQ(S_OK, engine.Segments()->AddSegment(nullptr, nullptr, Media("containers\\raw.avi").c_str(), nullptr));
        ASSERT_EQ(S_OK,
                  engine.Segments()->AddSegment(nullptr, nullptr, Media("containers\\tone.wav").c_str(), nullptr));
    }

    TestPlayer owner;
    const LONG origin[2] = {0, 0};
    const LONG size[2] = {160, 120};
    CDSGBatchPlayer engine{&owner, nullptr, origin, size};
};

}  // namespace

TEST_F(BatchPlayerEngine, ASegmentChangeLoadsTheSegmentsPictureAndTellsAPlayingOwner)
{
    EXPECT_NE(nullptr, engine.Controls());
    EXPECT_NE(nullptr, engine.AudioRenderer());
    EXPECT_NE(nullptr, engine.VideoRenderer());
    EXPECT_EQ(0u, engine.VideoInfo().size);
    ASSERT_EQ(S_OK, CDSGBatchPlayer::OnSegmentChanged(0, reinterpret_cast<LONG_PTR>(&engine)));
    EXPECT_EQ(0, engine.LoadedSegment());
    EXPECT_EQ(160, engine.VideoInfo().width);
    EXPECT_EQ(120, engine.VideoInfo().height);
    EXPECT_DOUBLE_EQ(25.0, engine.VideoInfo().frameRate);
    // The owner does not play: it hears nothing.
    EXPECT_TRUE(owner.heard.empty());

    ASSERT_EQ(S_OK, owner.OpenFile("a.avi"));
    ASSERT_EQ(S_OK, owner.Play());
    owner.TakeCodes();
    // A segment without video leaves an empty record: the player's area is 4:3.
    ASSERT_EQ(S_OK, CDSGBatchPlayer::OnSegmentChanged(1, reinterpret_cast<LONG_PTR>(&engine)));
    EXPECT_EQ(0u, engine.VideoInfo().size);
    EXPECT_EQ(1, engine.LoadedSegment());
    EXPECT_EQ((std::vector<int>{DSG_NOTIFY_SEGMENT_CHANGED}), owner.TakeCodes());
    EXPECT_EQ(1, owner.heard.back().value);

    EXPECT_EQ(E_INVALIDARG, CDSGBatchPlayer::OnSegmentChanged(2, reinterpret_cast<LONG_PTR>(&engine)));
    EXPECT_TRUE(owner.TakeCodes().empty());
    EXPECT_EQ(1, engine.LoadedSegment());
}
