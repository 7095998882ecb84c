/*
 * Checks how the segment list settles spans and durations as segments are added, converts
 * positions between the joined timeline and the files, and reacts to play state, open-file marks
 * and a callback. Nothing is played: a controls object hands out a scripted position, and segments
 * given a usable duration need no file on disk. Only the measuring tests reach for media, one with
 * a real tone and one with a missing file. Tests on the fixture start from the same two segments
 * and add to or clear them through the control, so the indices they expect follow from the order
 * of adding.
 */
#include "support/DShowTestGraph.h"

#include "DSLibSegmentsControl.h"

#include <string>
#include <vector>

namespace {

// Times are in DirectShow's 100-nanosecond units, so ten million of them make one second.
const LONGLONG kSecond = 10000000;

std::wstring Media(LPCSTR name)
{
    return testsupport::BuildMediaPathWide(CString("containers\\") + name);
}

// Playback controls that only tell a position, or fail to.
class PositionControls : public CDSLibBaseControls
{
public:
    PositionControls() : CDSLibBaseControls(nullptr, nullptr, nullptr) {}
    HRESULT STDMETHODCALLTYPE GetCurrentPosition(LONGLONG* position) override
    {
        // A failing answer leaves the caller's variable unwritten, so the code under test cannot
        // pick up a stale position by accident.
        if (FAILED(answer))
            return answer;
        *position = current;
        return S_OK;
    }
    LONGLONG current = 0;
    HRESULT answer = S_OK;
};

// Two files of 60 s and 30 s, given their durations: 0-10 s of A, then 5-8 s of B.
class TwoSegments : public testing::Test
{
protected:
    void SetUp() override
    {
        const LONGLONG a = 60 * kSecond, b = 30 * kSecond, begin = 5 * kSecond, end = 8 * kSecond,
                       firstEnd = 10 * kSecond;
        // The durations given here spare the list from opening A.avi and B.avi, which need not
        // exist. The null begin stands for the start of the file.
        ASSERT_EQ(S_OK, control.AddSegment(nullptr, &firstEnd, L"A.avi", &a));
        ASSERT_EQ(S_OK, control.AddSegment(&begin, &end, L"B.avi", &b));
    }

    // Declared before the list, which is constructed with its address and must be destroyed first.
    PositionControls controls;
    CDSLibSegmentsControl control{&controls};
};

LONG CALLBACK Entered(int segment, LONG_PTR user)
{
    reinterpret_cast<std::vector<int>*>(user)->push_back(segment);
    // Differs from the 1 that NotifySegment gives without a callback, so a test can tell whose
    // answer came back.
    return 7;
}

}  // namespace

TEST(DSLibSegmentsControl, AnEmptyListCountsZeroAndFails)
{
    CDSLibSegmentsControl control(nullptr);
    int count = -1;
    // The call fails and still writes the zero; starting from -1 shows that it was written. The
    // total duration of the same empty list is a success.
    EXPECT_EQ(E_FAIL, control.GetCount(&count));
    EXPECT_EQ(0, count);
    LONGLONG total = -1;
    EXPECT_EQ(S_OK, control.GetTotalDuration(&total));
    EXPECT_EQ(0, total);
    EXPECT_EQ(E_POINTER, control.GetCount(nullptr));
}

TEST(DSLibSegmentsControl, AnEmptyOrReversedSpanTakesTheWholeFile)
{
    CDSLibSegmentsControl control(nullptr);
    const LONGLONG duration = 60 * kSecond, begin = 10 * kSecond, end = 5 * kSecond;
    // The begin of 10 s lies after the end of 5 s, so the span is dropped and the segment becomes
    // 0-60 s.
    ASSERT_EQ(S_OK, control.AddSegment(&begin, &end, L"clip.avi", &duration));
    LONGLONG from = -1, to = -1;
    ASSERT_EQ(S_OK, control.GetSegment(0, &from, &to, nullptr));
    EXPECT_EQ(0, from);
    EXPECT_EQ(duration, to);
    EXPECT_EQ(0, control.GetMeasureCount()) << "a given duration is not measured";
}

TEST(DSLibSegmentsControl, AFileWithoutAUsableDurationIsMeasuredOnceForAllItsSegments)
{
    CDSLibSegmentsControl control(nullptr);
    const std::wstring tone = Media("tone.wav");
    // One unit does not count as a duration: the file is measured although the pointer is not
    // null.
    const LONGLONG one = 1;
    ASSERT_EQ(S_OK, control.AddSegment(nullptr, nullptr, tone.c_str(), &one));
    EXPECT_EQ(1, control.GetMeasureCount());
    EXPECT_EQ(2 * kSecond, control.FindFileDuration(tone.c_str()));
    ASSERT_EQ(S_OK, control.AddSegment(nullptr, nullptr, tone.c_str(), nullptr));
    EXPECT_EQ(1, control.GetMeasureCount()) << "the second segment took the first one's duration";

    DSLibAudioStreamInfo audio;
    DSLibVideoStreamInfo video;
    // Asks for the second segment, which was never measured itself, so its stream data has to come
    // from the measurement of the same file. The video record keeps a zero duration because the
    // file holds only sound.
    ASSERT_EQ(S_OK, control.GetSegmentMediaInfo(1, &video, &audio));
    EXPECT_NEAR(2.0, audio.durationSeconds, 0.01);
    EXPECT_EQ(0.0, video.durationSeconds);
    EXPECT_EQ(E_INVALIDARG, control.GetSegmentMediaInfo(1, nullptr, nullptr));
    EXPECT_EQ(E_INVALIDARG, control.GetSegmentMediaInfo(2, &video, nullptr));
}

TEST(DSLibSegmentsControl, AFileThatCannotBeMeasuredIsRefused)
{
    CDSLibSegmentsControl control(nullptr);
    EXPECT_EQ(E_FAIL, control.AddSegment(nullptr, nullptr, L"Z:\\no\\such\\file.avi", nullptr));
    int count = -1;
    // The failing count shows that the refused segment was not left in the list.
    EXPECT_EQ(E_FAIL, control.GetCount(&count));
    EXPECT_EQ(E_POINTER, control.AddSegment(nullptr, nullptr, nullptr, nullptr));
}

TEST_F(TwoSegments, GlobalAndLocalPositionsMapBothWays)
{
    LONGLONG total = 0;
    ASSERT_EQ(S_OK, control.GetTotalDuration(&total));
    EXPECT_EQ(13 * kSecond, total);
    struct Case
    {
        LONGLONG global;
        HRESULT result;
        int segment;
        LONGLONG local;
    };
    // At 12 s, the 10 s of segment 0 are taken off, and the remaining 2 s are added to B's begin
    // of 5 s, giving 7 s. Ends are exclusive: 10 s already belongs to segment 1, and 13 s, the
    // total, is out of range. A refused position gives segment 0 and a local position of -1.
    const Case cases[] = {
        {0, S_OK, 0, 0},
        {10 * kSecond - 1, S_OK, 0, 10 * kSecond - 1},
        {10 * kSecond, S_OK, 1, 5 * kSecond},
        {12 * kSecond, S_OK, 1, 7 * kSecond},
        {13 * kSecond, E_INVALIDARG, 0, -1},
        {-1, E_INVALIDARG, 0, -1},
    };
    for (const Case& c : cases) {
        int segment = -1;
        LONGLONG local = -1;
        EXPECT_EQ(c.result, control.GlobalToLocal(c.global, &segment, &local)) << c.global;
        EXPECT_EQ(c.segment, segment) << c.global;
        EXPECT_EQ(c.local, local) << c.global;
    }
    LONGLONG global = -1;
    // Local positions count from the start of the file, not of the segment, so 5 s is the very
    // beginning of segment 1.
    ASSERT_EQ(S_OK, control.LocalToGlobal(1, 5 * kSecond, &global));
    EXPECT_EQ(10 * kSecond, global) << "the start of segment 1 is the duration of segment 0";
    EXPECT_EQ(E_INVALIDARG, control.LocalToGlobal(2, 0, &global));
    EXPECT_EQ(E_POINTER, control.LocalToGlobal(0, 0, nullptr));
    EXPECT_EQ(E_POINTER, control.GlobalToLocal(0, nullptr, nullptr));
    // This getter returns the position itself, so a bad index is told by -2 instead of an HRESULT.
    EXPECT_EQ(-2, control.GetSegmentBegin(5));
    EXPECT_EQ(8 * kSecond, control.GetSegmentEnd(1));
}

TEST_F(TwoSegments, TheCurrentPositionIsTheControlsPositionInTheCurrentSegment)
{
    ASSERT_EQ(S_OK, control.SetCurrentSegment(1));
    controls.current = 7 * kSecond;
    int segment = -1;
    LONGLONG file = -1, inSegment = -1;
    ASSERT_EQ(S_OK, control.GetCurrentPosition(&segment, &file, &inSegment));
    EXPECT_EQ(1, segment);
    EXPECT_EQ(7 * kSecond, file);
    // The file position of 7 s less the segment's begin of 5 s.
    EXPECT_EQ(2 * kSecond, inSegment);
    EXPECT_EQ(S_OK, control.GetCurrentPosition(nullptr, nullptr, nullptr)) << "every out may be null";

    controls.answer = E_FAIL;
    segment = -1;
    // When the controls cannot tell a position, the segment is still reported, and S_FALSE marks
    // the answer as partial.
    EXPECT_EQ(S_FALSE, control.GetCurrentPosition(&segment, &file, &inSegment));
    EXPECT_EQ(1, segment);
    EXPECT_EQ(E_INVALIDARG, control.SetCurrentSegment(2));
}

TEST_F(TwoSegments, AddingAndClearingWaitForTheStop)
{
    control.SetPlayState(2);
    const LONGLONG duration = 5 * kSecond;
    EXPECT_EQ(E_FAIL, control.AddSegment(nullptr, nullptr, L"C.avi", &duration));
    EXPECT_EQ(E_FAIL, control.Clear());
    int count = 0;
    // Both refusals must leave the list as it was, with its two segments.
    ASSERT_EQ(S_OK, control.GetCount(&count));
    EXPECT_EQ(2, count);
    control.SetPlayState(0);
    EXPECT_EQ(S_OK, control.Clear());
    EXPECT_EQ(E_FAIL, control.GetCount(&count));
}

TEST_F(TwoSegments, TheSegmentsOfTheOpenFileAreMarked)
{
    const LONGLONG duration = 60 * kSecond;
    ASSERT_EQ(S_OK, control.AddSegment(nullptr, nullptr, L"A.avi", &duration));
    // Marking goes by file, not by index: segments 0 and 2 both name A.avi, so both become open.
    ASSERT_EQ(S_OK, control.MarkFileOpen(2));
    std::vector<int> open;
    for (int i = 0; i < 3; ++i) {
        // Neither 0 nor 1, so a flag that was not written would show.
        BYTE flag = 9;
        ASSERT_EQ(S_OK, control.IsFileOpen(i, &flag));
        open.push_back(flag);
    }
    EXPECT_EQ((std::vector<int>{1, 0, 1}), open);
    // Marking B.avi takes the mark off the segments of A.avi: one file is open at a time.
    ASSERT_EQ(S_OK, control.MarkFileOpen(1));
    BYTE flag = 9;
    ASSERT_EQ(S_OK, control.IsFileOpen(0, &flag));
    EXPECT_EQ(0, flag);
    EXPECT_EQ(S_OK, control.ClearFileOpen());
    ASSERT_EQ(S_OK, control.IsFileOpen(1, &flag));
    EXPECT_EQ(0, flag);
    EXPECT_EQ(E_INVALIDARG, control.IsFileOpen(3, &flag));
    EXPECT_EQ(E_POINTER, control.IsFileOpen(0, nullptr));
    EXPECT_EQ(E_INVALIDARG, control.MarkFileOpen(-1));
}

TEST_F(TwoSegments, SegmentsGiveTheirNamesAsCopiesAndShortNamesAsNull)
{
    LONGLONG begin = 0, end = 0;
    LPWSTR name = nullptr;
    ASSERT_EQ(S_OK, control.GetSegment(1, &begin, &end, &name));
    ASSERT_NE(nullptr, name);
    EXPECT_EQ(std::wstring(L"B.avi"), name);
    // The name is a copy that belongs to the caller, who must free it with the COM allocator.
    CoTaskMemFree(name);
    EXPECT_EQ(std::wstring(L"A.avi"), control.GetSegmentFileName(0));
    EXPECT_EQ(nullptr, control.GetSegmentFileName(2));

    const LONGLONG duration = 5 * kSecond;
    ASSERT_EQ(S_OK, control.AddSegment(nullptr, nullptr, L"x", &duration));
    // A non-null start value proves that the null is written for the one-character name and not
    // merely left over.
    name = reinterpret_cast<LPWSTR>(1);
    ASSERT_EQ(S_OK, control.GetSegment(2, &begin, &end, &name));
    EXPECT_EQ(nullptr, name);
    EXPECT_EQ(E_INVALIDARG, control.GetSegment(3, &begin, &end, nullptr));
    EXPECT_EQ(E_POINTER, control.GetSegment(0, nullptr, &end, nullptr));
    // MAX_PATH characters leave no room for the terminating zero, so this is the shortest name
    // that is too long.
    const std::wstring tooLong(MAX_PATH, L'a');
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE),
              control.AddSegment(nullptr, nullptr, tooLong.c_str(), &duration));
}

TEST_F(TwoSegments, EnteringASegmentCallsTheCallerBack)
{
    EXPECT_EQ(1, control.NotifySegment(0)) << "without a callback";
    std::vector<int> entered;
    ASSERT_EQ(S_OK, control.SetCallback(Entered, reinterpret_cast<LONG_PTR>(&entered)));
    EXPECT_EQ(7, control.NotifySegment(1));
    EXPECT_EQ(std::vector<int>{1}, entered);
    ComPtr<IDSLibSegmentsContols> asked;
    ASSERT_EQ(S_OK, control.NonDelegatingQueryInterface(IID_IDSLibSegmentsContols, asked.PutVoid()));
    int current = -1;
    EXPECT_EQ(S_OK, asked->GetCurrentSegment(&current));
    // Notifying segment 1 only called back; the current segment is still 0.
    EXPECT_EQ(0, current);
}
