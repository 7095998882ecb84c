// The player with disc sources against a fake disc engine: titles, chapters
// and tracks opened now or at Play, their captions, streams and the poll.
#include "TestPlayer.h"

#include <DSLibSourceKind.h>

#include <gtest/gtest.h>

namespace {

// Google Test builds a new fixture for each test, so a test starts with a fresh player that has no
// source yet. The disc pointer is null until an engine is created, so hooks such as prepareDisc
// and discKind must be set before the OpenDisc or Play that creates it.
class PlayerDisc : public testing::Test
{
protected:
    TestPlayer player;
};

}  // namespace

TEST_F(PlayerDisc, AChapterOpensSelectedAndPausedAtItsStart)
{
    // Title and chapter count from 0 and are shown from 1, so 2 and 3 give the caption "Title: 3
    // Chapter: 4". The last two arguments are the audio and subpicture stream ids; -1 chooses
    // none.
    ASSERT_EQ(S_OK, player.OpenDisc("D:\\VIDEO_TS", 2, 3, -1, -1));
    ASSERT_NE(nullptr, player.disc);
    const FakeDiscEngine& engine = *player.disc;
    EXPECT_EQ((std::vector<std::string>{"SelectTitle 2", "SelectChapter 2 3", "Apply"}), engine.navigation.calls);
    // The engine is left paused at 0 so that the first picture can show, yet the player itself
    // reports Stopped.
    EXPECT_EQ((std::vector<std::string>{"Open", "Stop", "SetPosition 0ms", "SetPosition 0ms", "Pause"}), engine.calls);
    ASSERT_FALSE(engine.video.windows.empty());
    // The first window has the 4:3 size of the default look, 291 x 218. The disc's shape reaches
    // the layout afterwards: 318 pixels of width at 16:9 give a height of 178.9, rounded to 179.
    EXPECT_EQ(TestPlayer::VideoHandle(), engine.video.windows[0].owner);
    EXPECT_EQ(291, engine.video.windows[0].width);
    EXPECT_EQ(218, engine.video.windows[0].height);
    EXPECT_EQ(CString("Title: 3 Chapter: 4"), player.GetTitleText());
    EXPECT_EQ(60 * SECOND, player.GetDuration());
    EXPECT_EQ(Stopped, player.GetState());
    // The disc's 16:9 picture shapes the area.
    EXPECT_TRUE(player.GetLayout().picture.Equals(Gdiplus::Rect(1, 38, 318, 179)));
    int title = 0, chapter = 0;
    EXPECT_EQ(S_OK, player.GetTitleChapter(&title, &chapter));
    EXPECT_EQ(2, title);
    EXPECT_EQ(3, chapter);
}

TEST_F(PlayerDisc, AWholeTitleIsSelectedWithoutAChapter)
{
    // Both start at 0 so that the -1 read back proves that the call writes them even when it
    // answers S_FALSE.
    int title = 0, chapter = 0;
    EXPECT_EQ(S_FALSE, player.GetTitleChapter(&title, &chapter));
    EXPECT_EQ(-1, title);
    EXPECT_EQ(-1, chapter);

    ASSERT_EQ(S_OK, player.OpenDisc("D:\\VIDEO_TS", 1, -1, -1, -1));
    EXPECT_EQ((std::vector<std::string>{"SelectTitle 1", "Apply"}), player.disc->navigation.calls);
    EXPECT_EQ(CString("Title: 2"), player.GetTitleText());
    EXPECT_EQ(S_OK, player.GetTitleChapter(&title, &chapter));
    EXPECT_EQ(1, title);
    // The chapter was given as -1 but reads back as 65535, which is -1 in 16 unsigned bits. A
    // caller cannot recognise a whole title by testing for -1; that value comes with S_FALSE, when
    // there is no disc.
    EXPECT_EQ(65535, chapter);

    // A file replaces the disc.
    ASSERT_EQ(S_OK, player.OpenFile("a.avi"));
    EXPECT_TRUE(player.discDeleted);
    EXPECT_EQ(S_FALSE, player.GetTitleChapter(&title, &chapter));
}

TEST_F(PlayerDisc, AnAudioCdTrackIsNamedByItsTrackAndHasTheUsualArea)
{
    player.discKind = DSLibSourceKindAudioCd;
    // An empty stream record stands for a disc without a picture. The layout then falls back to
    // 4:3 instead of dividing the area by a shape it does not have.
    player.prepareDisc = [](FakeDiscEngine& engine) { engine.disc = DSLibVideoStreamInfo{}; };
    ASSERT_EQ(S_OK, player.OpenDisc("E:\\", 0, 4, -1, -1));
    EXPECT_EQ(CString("Track: 5"), player.GetTitleText());
    EXPECT_TRUE(player.GetLayout().picture.Equals(Gdiplus::Rect(14, 19, 291, 218)));
}

TEST_F(PlayerDisc, WithOpenOnPlayTheDiscOpensAtPlay)
{
    player.openOnPlay = true;
    // The call succeeds without touching the disc, so a bad path or an unreadable disc would first
    // show at Play. The caption needs no engine, as it is built from the numbers passed in.
    ASSERT_EQ(S_OK, player.OpenDisc("D:\\VIDEO_TS", 0, 1, -1, -1));
    EXPECT_EQ(nullptr, player.disc);
    EXPECT_EQ(Stopped, player.GetState());
    EXPECT_EQ(CString("Title: 1 Chapter: 2"), player.GetTitleText());

    // Play does the postponed opening first and then starts, which is why "Play" is the last
    // engine call and not the "Pause" that ends a plain opening.
    ASSERT_EQ(S_OK, player.Play());
    ASSERT_NE(nullptr, player.disc);
    EXPECT_TRUE(player.opened);
    EXPECT_EQ("Play", player.disc->calls.back());
    EXPECT_EQ(Playing, player.GetState());
    EXPECT_EQ(DSG_NOTIFY_SEGMENT_CHANGED, player.heard.back().code);
    EXPECT_EQ(0, player.heard.back().value);
}

TEST_F(PlayerDisc, ADiscThatCannotBeOpenedStaysLoading)
{
    player.prepareDisc = [](FakeDiscEngine& engine) { engine.openResult = E_ACCESSDENIED; };
    // The engine's own error code is handed to the caller unchanged. The failed engine is kept
    // until the next opening replaces or drops it.
    EXPECT_EQ(E_ACCESSDENIED, player.OpenDisc("D:\\VIDEO_TS", 0, -1, -1, -1));
    EXPECT_EQ(CString("Loading..."), player.GetTitleText());
    EXPECT_NE(nullptr, player.disc);
    EXPECT_FALSE(player.discDeleted);

    // Without a path nothing is opened.
    EXPECT_EQ(E_FAIL, player.OpenDisc("", 0, -1, -1, -1));
    // The empty path answers E_FAIL but still has an effect: it deletes the engine left by the
    // failed opening and clears the caption and the state.
    EXPECT_TRUE(player.discDeleted);
    EXPECT_EQ(CString(""), player.GetTitleText());
    EXPECT_EQ(NoFile, player.GetState());
}

TEST_F(PlayerDisc, AnAudioStreamSwitchKeepsThePausedPosition)
{
    ASSERT_EQ(S_OK, player.OpenDisc("D:\\VIDEO_TS", 0, -1, -1, -1));
    player.Play();
    player.disc->position = 5 * SECOND;
    player.Pause();
    // Cleared after the pause, so that the list holds just the calls made by the stream switch.
    player.disc->calls.clear();
    // The audio id is turned into an index in the disc's stream list, here 0x81 into 1. The
    // position is then set again to the 5 seconds where the disc was paused, and the engine is
    // paused again.
    ASSERT_EQ(S_OK, player.SelectAudioStream(0x81));
    EXPECT_EQ((std::vector<int>{1}), player.disc->selector.audioSelected);
    EXPECT_EQ((std::vector<std::string>{"SetPosition 5000ms", "Pause"}), player.disc->calls);
    EXPECT_EQ(Paused, player.GetState());

    // An id the disc does not have selects its first stream.
    player.SelectAudioStream(0x99);
    EXPECT_EQ(0, player.disc->selector.audioSelected.back());
    // A source that cannot switch now is no error, and nothing moves.
    player.disc->selector.selectResult = E_ACCESSDENIED;
    player.disc->calls.clear();
    EXPECT_EQ(S_OK, player.SelectSubpictureStream(0x21));
    // Subpictures are selected by their id, not by an index as audio streams are. The request did
    // reach the selector, so the S_OK hides a refusal and not a skipped call.
    EXPECT_EQ(0x21, player.disc->selector.subpicturesSelected.back());
    EXPECT_TRUE(player.disc->calls.empty());
}

TEST_F(PlayerDisc, StreamsChosenBeforeTheOpeningAreApplied)
{
    player.openOnPlay = true;
    // The stream ids are kept with the remembered source and reach the selector when Play opens
    // it: 0x82 as index 2, 0x20 as the id itself.
    ASSERT_EQ(S_OK, player.OpenDisc("D:\\VIDEO_TS", 0, -1, 0x82, 0x20));
    ASSERT_EQ(S_OK, player.Play());
    EXPECT_EQ((std::vector<int>{2}), player.disc->selector.audioSelected);
    EXPECT_EQ((std::vector<int>{0x20}), player.disc->selector.subpicturesSelected);
}

TEST_F(PlayerDisc, ThePollStopsAtTheEndOfTheTitle)
{
    ASSERT_EQ(S_OK, player.OpenDisc("D:\\VIDEO_TS", 0, -1, -1, -1));
    player.Play();
    player.disc->position = 10 * SECOND;
    // The test calls the poll itself, and the fake engine stays at the position it was given, so
    // no real time passes.
    player.OnPollTimer();
    EXPECT_EQ(10 * SECOND, player.heard.back().positionA);
    EXPECT_EQ(10 * SECOND, player.heard.back().positionB);
    EXPECT_EQ(0, player.heard.back().value);

    player.disc->position = 61 * SECOND;
    player.OnPollTimer();
    // The engine is at 61 seconds, past the 60 of the title. The position is cut back to the
    // duration, so the seek bar cannot run beyond its end.
    EXPECT_EQ(60 * SECOND, player.GetPosition());
    EXPECT_EQ(Stopped, player.GetState());
    EXPECT_EQ("Pause", player.disc->calls.back());
}

TEST_F(PlayerDisc, ADiscWhoseGraphCanNeitherSeekNorTellItsDurationStillPlays)
{
    player.prepareDisc = [](FakeDiscEngine& engine) {
        // Both must be set before the opening, since the opening itself seeks to 0 and reads the
        // duration. The failing seek must not fail OpenDisc.
        engine.seekResult = E_NOTIMPL;
        engine.length = 0;
    };
    ASSERT_EQ(S_OK, player.OpenDisc("D:\\VIDEO_TS", 0, -1, -1, -1));
    EXPECT_EQ(0, player.GetDuration());
    ASSERT_EQ(S_OK, player.Play());
    EXPECT_EQ("Play", player.disc->calls.back());
    // Without a duration the poll finds no end.
    player.disc->position = 5 * SECOND;
    // With a duration of 0 a plain "position >= duration" would stop the disc at its first poll,
    // so the end test has to leave an unknown duration out.
    player.OnPollTimer();
    EXPECT_EQ(Playing, player.GetState());
    EXPECT_EQ(5 * SECOND, player.GetPosition());
}
