// The player's button commands against a fake file engine: volume, markers,
// frame steps and full screen.
#include "FilePlayerFixture.h"

namespace {

using K = PlayerButtonKind;

// Clicks the player's buttons by kind and checks what reaches the fake engine, the owner's
// notifications and the tooltips. The usual path is to open a file, move the fake timeline and
// poll so that the player takes over the time, discard the codes heard so far, and then click.
// Tests that need a differently prepared engine build their own player and set its prepareFile
// hook before opening. Held keys are simulated through the player's keysDown set.
class PlayerCommands : public FilePlayerFixture
{
protected:
    // Counts the recorded calls whose first 11 characters are "SetPosition", since the target time
    // follows the name, as in "SetPosition 5000ms". A file must be open.
    size_t Seeks() const
    {
        size_t seeks = 0;
        for (const std::string& call : player.file->timeline.calls)
            seeks += call.compare(0, 11, "SetPosition") == 0 ? 1 : 0;
        return seeks;
    }
};

}  // namespace

TEST_F(PlayerCommands, MutingKeepsTheVolumeAndUnmutingGivesItBack)
{
    Open();
    // Copied before the click, because muting changes the button's kind and the lookup by VolumeOn
    // belongs to the unmuted state.
    const Gdiplus::Rect volumeButton = player.GetButtons().GetButtonRect(player.ButtonIndexOf(K::VolumeOn));
    ASSERT_EQ(S_OK, player.Click(K::VolumeOn));
    EXPECT_TRUE(player.IsMuted());
    // -10000 is silence on DirectShow's scale of hundredths of a decibel, where 0 is full volume.
    EXPECT_EQ(-10000, player.file->audio.volume);
    EXPECT_EQ(0u, player.tools.count(IDS_PLAYER_TIP_VOLUME_OFF));
    // Asserted before the lookup below, as operator[] would quietly insert an empty entry for a
    // missing tool.
    ASSERT_EQ(1u, player.tools.count(IDS_PLAYER_TIP_VOLUME_ON));
    EXPECT_TRUE(player.tools[IDS_PLAYER_TIP_VOLUME_ON].Equals(volumeButton));
    // Played while muted, the source stays silent.
    player.Play();
    EXPECT_EQ(-10000, player.file->audio.volume);

    ASSERT_EQ(S_OK, player.Click(K::VolumeOff));
    EXPECT_FALSE(player.IsMuted());
    EXPECT_EQ(-500, player.file->audio.volume);
    EXPECT_EQ(0u, player.tools.count(IDS_PLAYER_TIP_VOLUME_ON));
    EXPECT_EQ(1u, player.tools.count(IDS_PLAYER_TIP_VOLUME_OFF));
}

TEST_F(PlayerCommands, AVolumeNeverReadOrOutOfRangeIsHandledSafely)
{
    struct Case
    {
        const char* what;
        HRESULT readAtOpen;
        LONG rendererVolume;
        bool muteFirst;
        LONG after;
    };
    // The last column is what the renderer holds after unmuting. In the first row muting reads
    // -300 and unmuting restores it; in the others no usable volume is known, as -20000 and 500
    // lie outside -10000 to 0, so 0 is set.
    const Case cases[] = {
        // Muting reads the volume first when it was never read.
        {"never read, muted and unmuted", E_FAIL, -300, true, -300},
        // Unmuting the never-read value plays at full volume.
        {"never read, unmuted", E_FAIL, -300, false, 0},
        {"below silence", S_OK, -20000, false, 0},
        {"above full", S_OK, 500, false, 0},
    };
    for (const Case& c : cases) {
        TestPlayer fresh;
        // The hook prepares the engine before the player first reads its volume, which is why it
        // is set before OpenFile.
        fresh.prepareFile = [&](FakeFileEngine& engine) {
            engine.audio.getResult = c.readAtOpen;
            engine.audio.volume = c.rendererVolume;
        };
        ASSERT_EQ(S_OK, fresh.OpenFile("a.avi")) << c.what;
        // From here a read succeeds, so what matters is whether the player tries again.
        fresh.file->audio.getResult = S_OK;
        if (c.muteFirst)
            fresh.Click(K::VolumeOn);
        fresh.Click(K::VolumeOff);
        EXPECT_EQ(c.after, fresh.file->audio.volume) << c.what;
    }
}

TEST_F(PlayerCommands, ThePlayerGivesTheFirstVolumeBackWhenItGoes)
{
    // Declared outside the block so that it survives the player and still holds what the
    // destructor set.
    std::vector<LONG> journal;
    {
        TestPlayer doomed;
        doomed.prepareFile = [&](FakeFileEngine& engine) { engine.audio.journal = &journal; };
        ASSERT_EQ(S_OK, doomed.OpenFile("a.avi"));
        doomed.Click(K::VolumeOn);
    }
    // The mute, then the volume found at opening. Exactly two entries also show that opening sets
    // no volume.
    EXPECT_EQ((std::vector<LONG>{-10000, -500}), journal);
}

TEST_F(PlayerCommands, CtrlStopGivesTheOwnerTheWholeSource)
{
    // Without a source the click succeeds and tells the owner nothing.
    player.keysDown.insert(VK_CONTROL);
    ASSERT_EQ(S_OK, player.Click(K::Stop));
    EXPECT_TRUE(player.heard.empty());

    Open();
    PlayTo(3 * SECOND);
    player.TakeCodes();
    ASSERT_EQ(S_OK, player.Click(K::Stop));
    ASSERT_EQ((std::vector<int>{DSG_NOTIFY_START_MARKER, DSG_NOTIFY_END_MARKER}), player.TakeCodes());
    // TakeCodes leaves the notifications in heard, so the last two are the pair from this click.
    const DSGPlayerNotification& start = player.heard[player.heard.size() - 2];
    EXPECT_EQ(0, start.positionA);
    EXPECT_EQ(0, start.positionB);
    const DSGPlayerNotification& end = player.heard.back();
    // positionA carries the marker, here the end of the 10 s file; positionB holds the 3 s that
    // playback had reached.
    EXPECT_EQ(10 * SECOND, end.positionA);
    EXPECT_EQ(3 * SECOND, end.positionB);
    // Nothing stopped.
    EXPECT_EQ(Playing, player.GetState());
    // Run is still the last call recorded, so the click reached the engine with neither a stop nor
    // a seek.
    EXPECT_EQ("Run", player.file->timeline.calls.back());
    EXPECT_EQ(0, player.GetStartMarker());
    EXPECT_EQ(10 * SECOND, player.GetEndMarker());
}

TEST_F(PlayerCommands, InMarkerModeTheFrameButtonsSetMarkersAndNeverStep)
{
    DSGPlayerAppearance look;
    look.markerMode = true;
    player.SetAppearance(look);
    Open();
    const size_t seeks = Seeks();
    struct Step
    {
        int kind;
        LONGLONG at;
        int code;
        LONGLONG start, end;
    };
    // The rows build on one another, so their order matters. A marker that would cross the other
    // takes it along: with the start at 3 s, an end set at 2 s puts both at 2 s, and a start at 8
    // s then lifts both to 8 s.
    const Step steps[] = {
        // On a fresh source the end marker is at its end: a start marker is only a start marker.
        {K::PreviousFrame, 3 * SECOND, DSG_NOTIFY_START_MARKER, 3 * SECOND, 10 * SECOND},
        {K::NextFrame, 6 * SECOND, DSG_NOTIFY_END_MARKER, 3 * SECOND, 6 * SECOND},
        {K::NextFrame, 2 * SECOND, DSG_NOTIFY_BOTH_MARKERS, 2 * SECOND, 2 * SECOND},
        {K::PreviousFrame, 8 * SECOND, DSG_NOTIFY_BOTH_MARKERS, 8 * SECOND, 8 * SECOND},
        {K::NextFrame, 9 * SECOND, DSG_NOTIFY_END_MARKER, 8 * SECOND, 9 * SECOND},
    };
    for (const Step& step : steps) {
        PlayTo(step.at);
        player.TakeCodes();
        ASSERT_EQ(S_OK, player.Click(step.kind));
        EXPECT_EQ((std::vector<int>{step.code}), player.TakeCodes()) << step.at;
        EXPECT_EQ(step.at, player.heard.back().positionA);
        EXPECT_EQ(step.start, player.GetStartMarker()) << step.at;
        EXPECT_EQ(step.end, player.GetEndMarker()) << step.at;
    }
    // Compared with the count taken before the loop: ten seconds of marker setting must not move
    // the source.
    EXPECT_EQ(seeks, Seeks());
}

TEST_F(PlayerCommands, CtrlMakesTheFrameButtonsSetMarkers)
{
    Open();
    PlayTo(4 * SECOND);
    player.TakeCodes();
    // Marker mode is off here, so the key alone turns the step into a marker.
    player.keysDown.insert(VK_CONTROL);
    player.Click(K::PreviousFrame);
    EXPECT_EQ((std::vector<int>{DSG_NOTIFY_START_MARKER}), player.TakeCodes());
    EXPECT_EQ(4 * SECOND, player.GetStartMarker());
}

TEST_F(PlayerCommands, FrameButtonsStepOneFrameWithinTheSource)
{
    struct Case
    {
        const char* what;
        double rate;
        LONGLONG from;
        int kind;
        LONGLONG to;
    };
    // A frame lasts 10000000 divided by the rate: 400000 units at 25 and 1000000 at 10. One second
    // forward at 25 is thus 10400000, and back at 10 is 9000000. A rate of 0 counts as 25, and
    // results stay within 0 and the file's 10 s.
    const Case cases[] = {
        {"forward at 25", 25.0, SECOND, K::NextFrame, 10400000},
        {"back at 25", 25.0, SECOND, K::PreviousFrame, 9600000},
        {"back at 10", 10.0, SECOND, K::PreviousFrame, 9000000},
        {"unknown rate: 25", 0.0, SECOND, K::NextFrame, 10400000},
        {"not before the start", 25.0, 0, K::PreviousFrame, 0},
        {"not past the end", 25.0, 10 * SECOND, K::NextFrame, 10 * SECOND},
    };
    for (const Case& c : cases) {
        TestPlayer fresh;
        fresh.prepareFile = [&](FakeFileEngine& engine) {
            // The key must equal the name opened below, otherwise the fake answers with its
            // default picture and rate.
            engine.timeline.fileVideo[L"a.avi"] = FakeVideoInfo(320, 240, c.rate);
        };
        ASSERT_EQ(S_OK, fresh.OpenFile("a.avi"));
        fresh.Play();
        fresh.file->timeline.position = c.from;
        // The poll makes the player take over the starting time before it is paused and stepped.
        fresh.OnPollTimer();
        fresh.Pause();
        fresh.Click(c.kind);
        EXPECT_EQ(c.to, fresh.GetPosition()) << c.what;
        // The player's own idea of the time and the engine's must agree after the step.
        EXPECT_EQ(c.to, fresh.file->timeline.position) << c.what;
    }

    // Without a source the buttons do nothing.
    ASSERT_EQ(S_OK, player.Click(K::NextFrame));
    EXPECT_EQ(0, player.GetPosition());
}

TEST_F(PlayerCommands, FullScreenIsForThePictureAndAnyClickLeavesIt)
{
    Open();
    const Gdiplus::Rect& picture = player.GetLayout().picture;
    // Five pixels left of the picture: the double click is not taken and the screen stays as it
    // was.
    EXPECT_FALSE(player.MouseDoubleClick(CPoint(picture.X - 5, picture.Y)));
    EXPECT_FALSE(player.file->video.fullScreen);
    EXPECT_TRUE(player.MouseDoubleClick(CPoint(picture.X + 10, picture.Y + 10)));
    EXPECT_TRUE(player.file->video.fullScreen);
    EXPECT_EQ(TestPlayer::PlayerHandle(), player.file->video.drain);
    EXPECT_TRUE(player.LeaveFullScreen());
    EXPECT_FALSE(player.file->video.fullScreen);
    // The result tells whether there was a full screen to leave, so a second call answers false.
    EXPECT_FALSE(player.LeaveFullScreen());
}
