/*
 * Drives a CEditSession through selecting, editing, undoing and zooming, and compares the samples
 * it then holds with spans of the original frames. Numbered loads a clip whose samples are their
 * own frame numbers and Frames writes out the expected order, so a lost, doubled or misplaced
 * frame shows as a wrong number. Ranges are half open: the begin belongs to them, the end does
 * not. Cutting, copying and pasting act on the current selection, so the order of Select and the
 * edit matters.
 */
#include "EditSession.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// A mono document whose sample at frame n is n, so every frame tells where it came from.
CEditSession Numbered(size_t frames, WORD channels = 1)
{
    PcmClip clip;
    clip.sampleRate = 8000;
    clip.channels = channels;
    clip.samples.resize(frames * channels);
    // Dividing by the channel count gives the interleaved samples of one frame the same value:
    // with two channels, samples 6 and 7 are both 3.
    for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = static_cast<int16_t>(i / channels);
    CEditSession session;
    session.Load(std::move(clip));
    return session;
}

// Joins half-open spans in the order given: {0, 2} and {5, 10} give 0, 1, 5, 6, 7, 8, 9, which is
// what ten frames are after 2 to 4 are cut.
std::vector<int16_t> Frames(std::initializer_list<std::pair<int, int>> spans)
{
    std::vector<int16_t> samples;
    for (const auto& [from, to] : spans)
        for (int n = from; n < to; ++n)
            samples.push_back(static_cast<int16_t>(n));
    return samples;
}

TEST(EditSession, CutRemovesTheSelectionAndPasteElsewhereMovesIt)
{
    CEditSession session = Numbered(10);
    session.Select({2, 5});
    ASSERT_TRUE(session.Cut());
    EXPECT_EQ(session.Clip().samples, Frames({{0, 2}, {5, 10}}));
    // The cut leaves an insertion point where the removed frames began.
    EXPECT_TRUE(session.Selection().Empty());
    EXPECT_EQ(session.Selection().begin, 2u);
    EXPECT_TRUE(session.Modified());

    // Seven frames are left, so {7, 7} is the insertion point at the very end, and the three
    // pasted frames become the new selection.
    session.Select({7, 7});
    ASSERT_TRUE(session.Paste());
    EXPECT_EQ(session.Clip().samples, Frames({{0, 2}, {5, 10}, {2, 5}}));
    EXPECT_EQ(session.Selection(), (FrameRange{7, 10}));
}

TEST(EditSession, PasteReplacesTheSelection)
{
    CEditSession session = Numbered(6);
    session.Select({0, 2});
    ASSERT_TRUE(session.Copy());
    session.Select({3, 6});
    ASSERT_TRUE(session.Paste());
    EXPECT_EQ(session.Clip().samples, Frames({{0, 3}, {0, 2}}));
}

TEST(EditSession, CopyChangesNeitherTheSoundNorTheModifiedState)
{
    CEditSession session = Numbered(10);
    session.Select({1, 4});
    ASSERT_TRUE(session.Copy());
    EXPECT_FALSE(session.Modified());
    EXPECT_FALSE(session.CanUndo());
    EXPECT_EQ(session.Clip().samples, Frames({{0, 10}}));
}

TEST(EditSession, NothingSelectedNothingCutAndAnEmptyClipboardPastesNothing)
{
    CEditSession session = Numbered(4);
    EXPECT_FALSE(session.Cut());
    EXPECT_FALSE(session.Paste());
    EXPECT_FALSE(session.Modified());
    EXPECT_EQ(session.Clip().samples.size(), 4u);
}

TEST(EditSession, UndoAndRedoStepThroughEveryChangeExactly)
{
    CEditSession session = Numbered(12, 2);
    // The first state is the sound before any edit and each change adds one more, so undoing walks
    // back from states[i] to states[i - 1] and redoing walks forward again.
    std::vector<std::vector<int16_t>> states{session.Clip().samples};
    session.Select({3, 6});
    session.Cut();
    states.push_back(session.Clip().samples);
    session.Select({0, 0});
    session.Paste();
    states.push_back(session.Clip().samples);
    session.Select({1, 8});
    // The frame count leaves out the channels: the seven selected stereo frames are fourteen
    // samples to fill.
    session.Apply([](int16_t* samples, size_t frames, unsigned channels) {
        std::fill(samples, samples + frames * channels, int16_t{-7});
    });
    states.push_back(session.Clip().samples);

    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(session.Undo());
        EXPECT_EQ(session.Clip().samples, states[i - 1]) << "after undoing step " << i;
    }
    EXPECT_FALSE(session.Undo());
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(session.Redo());
        EXPECT_EQ(session.Clip().samples, states[i]) << "after redoing step " << i;
    }
    EXPECT_FALSE(session.Redo());
}

TEST(EditSession, ANewChangeDropsWhatCouldBeRedone)
{
    CEditSession session = Numbered(8);
    session.Select({0, 2});
    session.Cut();
    session.Undo();
    ASSERT_TRUE(session.CanRedo());
    session.Select({4, 5});
    session.Delete();
    EXPECT_FALSE(session.CanRedo());
}

TEST(EditSession, AnEffectWithoutASelectionWorksOnTheWhole)
{
    CEditSession session = Numbered(5);
    session.Apply([](int16_t* samples, size_t frames, unsigned) {
        for (size_t i = 0; i < frames; ++i)
            samples[i] = static_cast<int16_t>(samples[i] + 100);
    });
    EXPECT_EQ(session.Clip().samples, Frames({{100, 105}}));
}

TEST(EditSession, MixInAddsAndLengthensPastTheEnd)
{
    CEditSession session = Numbered(4);
    // Frames 2 and 3 become 2 + 10 and 3 + 10; the other two samples lie past the end and lengthen
    // the clip from four frames to six.
    ASSERT_TRUE(session.MixIn(2, {10, 10, 10, 10}));
    EXPECT_EQ(session.Clip().samples, (std::vector<int16_t>{0, 1, 12, 13, 10, 10}));
    EXPECT_EQ(session.Selection(), (FrameRange{2, 6}));
}

TEST(EditSession, PasteConvertsTheClipboardToTheDocumentsFormat)
{
    CEditSession session = Numbered(800);
    session.Select({0, 800});
    session.Copy();
    // The clipboard outlives New, so it still holds 8000 Hz mono when the document is 16000 Hz
    // stereo.
    session.New(16000, 2);
    ASSERT_TRUE(session.Paste());
    EXPECT_EQ(session.Clip().channels, 2);
    // 800 frames at 8000 Hz last a tenth of a second, which is 1600 frames at 16000 Hz, give or
    // take the rounding of the conversion.
    EXPECT_NEAR(static_cast<double>(session.Frames()), 1600, 2);
}

TEST(EditSession, NewAndLoadClearUndoSelectionAndModified)
{
    CEditSession session = Numbered(8);
    session.Select({1, 3});
    session.Cut();
    session.New(22050, 1);
    EXPECT_FALSE(session.Modified());
    EXPECT_FALSE(session.CanUndo());
    EXPECT_EQ(session.Frames(), 0u);
    EXPECT_EQ(session.Clip().sampleRate, 22050u);
}

TEST(EditSession, ZoomInShowsTheSelectionOrHalfAndZoomOutDoublesWithinTheSound)
{
    CEditSession session = Numbered(1000);
    EXPECT_EQ(session.View(), (FrameRange{0, 1000}));
    session.ZoomIn();
    EXPECT_EQ(session.View(), (FrameRange{250, 750}));
    session.Select({100, 200});
    session.ZoomIn();
    EXPECT_EQ(session.View(), (FrameRange{100, 200}));
    session.ZoomOut();
    // The length doubles around the middle: 100 frames around 150 become 200, from 50 to 250.
    EXPECT_EQ(session.View(), (FrameRange{50, 250}));
    session.ZoomOut();
    // 400 frames around 150 would begin at -50, so the view is moved to begin at 0 and keeps its
    // length.
    EXPECT_EQ(session.View(), (FrameRange{0, 400}));
    session.ZoomOut();
    session.ZoomOut();
    EXPECT_EQ(session.View(), (FrameRange{0, 1000}));
    session.ZoomIn();
    session.ZoomFull();
    EXPECT_EQ(session.View(), (FrameRange{0, 1000}));
}

TEST(EditSession, TheViewStaysWithinTheSoundWhenItShrinks)
{
    CEditSession session = Numbered(1000);
    session.Select({800, 1000});
    session.ZoomIn();
    // The view is just the range being cut, and 800 frames remain, so a view left as it was would
    // end 200 frames past the sound.
    session.Cut();
    EXPECT_LE(session.View().end, session.Frames());
}

}  // namespace
