// The player with file sources against a fake file engine: opening, the
// play states, the buttons they enable, the 500 ms poll, segments and what
// the owner hears.
#include "FilePlayerFixture.h"

#include <KorTime.h>

#include <algorithm>

namespace {

using K = PlayerButtonKind;
// Given as the start and stop of a segment it means the whole file; the player replaces it with 0
// and the file's length.
const LONGLONG NOT_SET = KOR_REFTIME_NOT_SET;

// Adds a view of the fake timeline's call log to the file fixture. The tests note the length of
// the log, act, and compare what was added, so they check the order of the engine calls and also
// that no further call was made.
class PlayerLogic : public FilePlayerFixture
{
protected:
    // The argument is the length of the log before the action and must not be greater than the
    // present one. The cast is there because iterator offsets are signed. A source must have been
    // opened, as the engine pointer is null before.
    std::vector<std::string> CallsSince(size_t first) const
    {
        const auto& calls = player.file->timeline.calls;
        return std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(first), calls.end());
    }
};

}  // namespace

TEST_F(PlayerLogic, AFileOpensAsOneSegmentOverTheWholeFileAndStops)
{
    Open();
    const FakeFileEngine& engine = *player.file;
    // The engine gets the video window and the picture rectangle when it is created, before the
    // file's own shape is known; hence the 4:3 area of the default look.
    EXPECT_EQ(TestPlayer::VideoHandle(), engine.createdWith);
    EXPECT_TRUE(engine.createdPicture.Equals(Gdiplus::Rect(14, 19, 291, 218)));
    ASSERT_EQ(1u, engine.timeline.segments.size());
    EXPECT_EQ(L"C:\\media\\a.avi", engine.timeline.segments[0].file);
    ASSERT_EQ(1u, player.GetSegments().size());
    EXPECT_EQ(0, player.GetSegments()[0].start);
    EXPECT_EQ(10 * SECOND, player.GetSegments()[0].stop);
    EXPECT_EQ(10 * SECOND, player.GetDuration());
    EXPECT_EQ((std::vector<int>{0}), engine.loadedSegments);
    EXPECT_EQ(Stopped, player.GetState());
    EXPECT_EQ(CString("C:\\media\\a.avi"), player.GetTitleText());
    // Full screen is switched off with the player as the owner of the picture.
    EXPECT_EQ((std::vector<BOOL>{FALSE}), engine.video.fullScreenCalls);
    EXPECT_EQ(TestPlayer::PlayerHandle(), engine.video.drain);
    // TakeCodes hands out the codes that came since its last call. It does not empty the list of
    // notifications, so heard[0] can still be read below.
    EXPECT_EQ((std::vector<int>{DSG_NOTIFY_STATE_CHANGED, DSG_NOTIFY_POSITION}), player.TakeCodes());
    EXPECT_EQ(Stopped, player.heard[0].value);
    EXPECT_EQ(-1, player.heard[0].reserved);
}

TEST_F(PlayerLogic, PlayRunsTheEngineAtTheReadVolumeAndPollsUntilPaused)
{
    Open();
    // Drops the codes of the opening, so that the next TakeCodes shows just those of Play.
    player.TakeCodes();
    ASSERT_EQ(S_OK, player.Play());
    EXPECT_EQ("Run", player.file->timeline.calls.back());
    // The volume read from the engine is set again when the play starts, one time and unchanged.
    EXPECT_EQ((std::vector<LONG>{-500}), player.file->audio.volumesSet);
    EXPECT_EQ(Playing, player.GetState());
    EXPECT_TRUE(player.timer);
    EXPECT_EQ((std::vector<int>{DSG_NOTIFY_STATE_CHANGED, DSG_NOTIFY_SEGMENT_CHANGED}), player.TakeCodes());
    // The state change is the last but one notification, because the segment change follows it.
    EXPECT_EQ(Playing, player.heard[player.heard.size() - 2].value);
    EXPECT_EQ(0, player.heard.back().value);

    ASSERT_EQ(S_OK, player.Pause());
    EXPECT_EQ("Pause", player.file->timeline.calls.back());
    EXPECT_FALSE(player.timer);
    EXPECT_EQ(Paused, player.GetState());

    ASSERT_EQ(S_OK, player.Stop());
    // The log has grown by exactly these two since the pause: the engine is stopped first and then
    // set back to 0, so the next Play starts at the beginning without a seek.
    EXPECT_EQ((std::vector<std::string>{"Stop", "SetPosition 0ms"}),
              CallsSince(player.file->timeline.calls.size() - 2));
    EXPECT_EQ(Stopped, player.GetState());
    // Covers both actions: the pause sends the first state change, the stop sends the second and
    // the position that went back to 0.
    EXPECT_EQ((std::vector<int>{DSG_NOTIFY_STATE_CHANGED, DSG_NOTIFY_STATE_CHANGED, DSG_NOTIFY_POSITION}),
              player.TakeCodes());
}

TEST_F(PlayerLogic, EachStateEnablesItsButtons)
{
    struct Row
    {
        const char* state;
        bool play, pause, stop, frames;
    };
    // Both frame buttons are checked against one flag, as they are switched together. The state's
    // name goes into the message, because a failure inside the lambda reports the same line for
    // each call.
    auto check = [&](const Row& row) {
        EXPECT_EQ(row.play, player.Enabled(K::Play)) << row.state;
        EXPECT_EQ(row.pause, player.Enabled(K::Pause)) << row.state;
        EXPECT_EQ(row.stop, player.Enabled(K::Stop)) << row.state;
        EXPECT_EQ(row.frames, player.Enabled(K::PreviousFrame)) << row.state;
        EXPECT_EQ(row.frames, player.Enabled(K::NextFrame)) << row.state;
    };
    Open();
    check({"stopped", true, false, false, true});
    player.Play();
    check({"playing", false, true, true, false});
    player.Pause();
    check({"paused", true, false, true, true});
    player.Stop();
    check({"stopped again", true, false, false, true});

    // In marker mode the frame buttons set markers while playing: playing leaves them as they were.
    DSGPlayerAppearance look;
    look.markerMode = true;
    // Set while the player is stopped, when the frame buttons are enabled. That is the condition
    // they are expected to keep once it plays.
    player.SetAppearance(look);
    player.Play();
    check({"playing in marker mode", false, true, true, true});
}

TEST_F(PlayerLogic, ThePollFollowsTheEngineInWholeFramesAndStopsPausedAtTheEnd)
{
    Open();
    PlayTo(12345678);
    // Times count 100 ns units, and a frame at 25 per second is 400000 of them. 12345678 holds 30
    // whole frames, so the player shows 30 * 400000 = 12000000. The owner is told the unrounded
    // time, as the notification below shows.
    EXPECT_EQ(12000000, player.GetPosition());
    const DSGPlayerNotification& tick = player.heard.back();
    EXPECT_EQ(DSG_NOTIFY_POSITION, tick.code);
    EXPECT_EQ(0, tick.value);
    EXPECT_EQ(12345678, tick.positionA);
    EXPECT_EQ(12345678, tick.positionB);
    EXPECT_EQ(Playing, player.GetState());

    player.TakeCodes();
    // Taken before the poll that reaches the end, to show that the end causes a pause and neither
    // a stop nor a seek.
    const size_t before = player.file->timeline.calls.size();
    PlayTo(10 * SECOND);
    EXPECT_EQ(Stopped, player.GetState());
    EXPECT_FALSE(player.timer);
    EXPECT_EQ(10 * SECOND, player.GetPosition());
    // The engine stays paused at the end, where the position shows.
    EXPECT_EQ((std::vector<std::string>{"Pause"}), CallsSince(before));
    EXPECT_EQ((std::vector<int>{DSG_NOTIFY_STATE_CHANGED, DSG_NOTIFY_POSITION}), player.TakeCodes());

    // Played to its end, the source starts again at 0.
    const size_t ended = player.file->timeline.calls.size();
    // The position equals the duration here, so Play has to seek to 0 before it runs; otherwise
    // the next poll would find the end at once.
    ASSERT_EQ(S_OK, player.Play());
    EXPECT_EQ((std::vector<std::string>{"SetPosition 0ms", "Run"}), CallsSince(ended));
    EXPECT_EQ(0, player.GetPosition());
}

TEST_F(PlayerLogic, AClockThatRanPastTheEndStopsAtTheEnd)
{
    Open();
    // 240 ms too far, as when the poll comes late. The position is held at the duration, not at
    // the engine's time.
    PlayTo(10 * SECOND + 2400000);
    EXPECT_EQ(Stopped, player.GetState());
    EXPECT_EQ(10 * SECOND, player.GetPosition());
}

TEST_F(PlayerLogic, AnEngineThatStoppedAfterItsLastSegmentEndsThePlay)
{
    Open();
    PlayTo(9 * SECOND);
    // The engine stops by itself at the end and keeps the position of the last poll.
    player.file->timeline.state = 0;
    const size_t before = player.file->timeline.calls.size();
    // The position still reads 9 seconds, so comparing it with the duration would not find the
    // end. The poll must also look at the engine's state, and it then moves the position to the
    // duration itself.
    player.OnPollTimer();
    EXPECT_EQ(Stopped, player.GetState());
    EXPECT_EQ(10 * SECOND, player.GetPosition());
    EXPECT_FALSE(player.timer);
    EXPECT_EQ((std::vector<std::string>{"Pause"}), CallsSince(before));

    const size_t ended = player.file->timeline.calls.size();
    ASSERT_EQ(S_OK, player.Play());
    // The corrected position counts as the end, so this play starts over at 0 just as after an end
    // found by time.
    EXPECT_EQ((std::vector<std::string>{"SetPosition 0ms", "Run"}), CallsSince(ended));
}

TEST_F(PlayerLogic, SegmentsPlayAsOneTimelineAndTheOwnerHearsWhereInWhichFile)
{
    // The second file gets a 16:9 picture, so that the change of segment can be seen in the layout
    // at the end of the test.
    player.prepareFile = [](FakeFileEngine& engine) {
        engine.timeline.fileVideo[L"b.avi"] = FakeVideoInfo(640, 360, 30.0);
    };
    // The first segment plays 5 - 2 = 3 seconds of its file, the second its whole 10, together 13.
    ASSERT_EQ(S_OK, player.OpenSegments({{"a.avi", 2 * SECOND, 5 * SECOND}, {"b.avi", NOT_SET, NOT_SET}}));
    const auto& segments = player.GetSegments();
    ASSERT_EQ(2u, segments.size());
    EXPECT_EQ(2 * SECOND, segments[0].start);
    EXPECT_EQ(5 * SECOND, segments[0].stop);
    EXPECT_EQ(0, segments[1].start);
    EXPECT_EQ(10 * SECOND, segments[1].stop);
    EXPECT_EQ(13 * SECOND, player.GetDuration());

    PlayTo(4 * SECOND);
    // 4 seconds on the common timeline are 3 of the first segment and 1 of the second. That
    // segment starts at 0 in its file, so both positions are 1 second.
    EXPECT_EQ(1, player.heard.back().value);
    EXPECT_EQ(SECOND, player.heard.back().positionA);
    EXPECT_EQ(SECOND, player.heard.back().positionB);
    PlayTo(25 * SECOND / 10);
    EXPECT_EQ(0, player.heard.back().value);
    // positionA is the place in the file and positionB the place in the segment: 2.5 seconds into
    // a segment that starts at 2 is 4.5 in the file.
    EXPECT_EQ(45 * SECOND / 10, player.heard.back().positionA);
    EXPECT_EQ(25 * SECOND / 10, player.heard.back().positionB);

    // The engine moves on: the new segment's picture gives the area its shape.
    ASSERT_EQ(S_OK, player.file->LoadSegmentInfo(1));
    // The player takes the shape from the segment the engine has loaded, so a refresh is enough to
    // move the picture, the engine's video window and the player's video place together.
    player.Refresh(false);
    EXPECT_TRUE(player.GetLayout().picture.Equals(Gdiplus::Rect(1, 38, 318, 179)));
    EXPECT_EQ(TestPlayer::VideoHandle(), player.file->video.windows.back().owner);
    EXPECT_EQ(318, player.file->video.windows.back().width);
    EXPECT_EQ(179, player.file->video.windows.back().height);
    EXPECT_TRUE(player.videoPlace.Equals(Gdiplus::Rect(1, 38, 318, 179)));
}

TEST_F(PlayerLogic, WithOpenOnPlayTheSourceIsOnlyRememberedUntilPlay)
{
    player.openOnPlay = true;
    ASSERT_EQ(S_OK, player.OpenFile("C:\\media\\a.avi"));
    // Neither the engine nor the owner has noticed anything yet; the state and the caption come
    // from the remembered path.
    EXPECT_EQ(nullptr, player.file);
    EXPECT_EQ(Stopped, player.GetState());
    EXPECT_TRUE(player.heard.empty());
    EXPECT_EQ(CString("C:\\media\\a.avi"), player.GetTitleText());

    ASSERT_EQ(S_OK, player.Play());
    ASSERT_NE(nullptr, player.file);
    EXPECT_TRUE(player.opened);
    EXPECT_EQ(Playing, player.GetState());
    EXPECT_EQ("Run", player.file->timeline.calls.back());

    // Played again, the source is not opened again.
    player.Stop();
    const size_t before = player.file->timeline.calls.size();
    ASSERT_EQ(S_OK, player.Play());
    // Stop has already gone back to 0, so there is no seek, and the log shows no new loading of
    // the source.
    EXPECT_EQ((std::vector<std::string>{"Run"}), CallsSince(before));

    // An empty path forgets the source: nothing to play.
    ASSERT_EQ(S_OK, player.OpenFile(""));
    EXPECT_EQ(NoFile, player.GetState());
    // The engine object itself stays and just its timeline is emptied, so the pointer is still
    // valid here. A disc engine, in contrast, is deleted.
    EXPECT_TRUE(player.file->timeline.segments.empty());
    EXPECT_TRUE(FAILED(player.Play()));
    EXPECT_EQ(NoFile, player.GetState());
}

TEST_F(PlayerLogic, AnEmptyPathClearsAnOpenSource)
{
    Open();
    // Playing first matters: the poll timer is running when the source goes away and must be
    // switched off with it.
    player.Play();
    ASSERT_EQ(S_OK, player.OpenFile(""));
    EXPECT_TRUE(player.file->timeline.segments.empty());
    EXPECT_TRUE(player.GetSegments().empty());
    EXPECT_EQ(0, player.GetDuration());
    EXPECT_EQ(NoFile, player.GetState());
    EXPECT_FALSE(player.timer);
}

TEST_F(PlayerLogic, FailuresAreAnswered)
{
    // Without a source Play and Pause fail, while Stop answers S_FALSE, a success code, so that
    // callers may stop at any time without checking.
    EXPECT_EQ(E_POINTER, player.Play());
    EXPECT_EQ(E_POINTER, player.Pause());
    EXPECT_EQ(S_FALSE, player.Stop());
    EXPECT_EQ(E_UNEXPECTED, player.SeekTo(SECOND));
    EXPECT_EQ(E_UNEXPECTED, player.NotifySegment(0));
    // Without a source the refusal comes before any complaint about the null arguments.
    EXPECT_EQ(E_ACCESSDENIED, player.GetCurrentImage(nullptr, nullptr));

    player.engineCreationFails = true;
    // A failed creation is reported as E_OUTOFMEMORY. With creation allowed again, the E_FAIL
    // below belongs to the file and not to the engine.
    EXPECT_EQ(E_OUTOFMEMORY, player.OpenFile("a.avi"));
    player.engineCreationFails = false;
    EXPECT_EQ(E_FAIL, player.OpenFile("missing.avi"));
}

TEST_F(PlayerLogic, ASourceWithoutSoundOrPictureStillOpensAndPlays)
{
    player.prepareFile = [](FakeFileEngine& engine) {
        // The volume cannot be read and the file has no picture; neither may make the opening
        // fail.
        engine.audio.getResult = E_FAIL;
        engine.timeline.fileVideo[L"a.wav"] = DSLibVideoStreamInfo{};
    };
    ASSERT_EQ(S_OK, player.OpenFile("a.wav"));
    // 1 is what the player answers when no volume could be read; the volume read in the other test
    // is -500.
    EXPECT_EQ(1, player.GetVolume());
    ASSERT_EQ(S_OK, player.Play());
    // No video record: the 4:3 area of the default look.
    EXPECT_TRUE(player.GetLayout().picture.Equals(Gdiplus::Rect(14, 19, 291, 218)));
}
