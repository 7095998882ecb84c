// The timeline edited in a window the way a user's mouse and keys arrive:
// the events its owner hears (codes and values) and the ranges it keeps.
#include "KORTimeline.h"
#include "MessageBoxAnswer.h"
#include "TestParent.h"

#include <KorTime.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Event = CKORTimeline::TLEvent;
using Gdiplus::Rect;

// Times count in units of 100 nanoseconds, ten million to a second.
const LONGLONG SECOND = 10000000;
const LONGLONG NOT_SET = KOR_REFTIME_NOT_SET;
// The control is 608 x 150: its band of 600 pixels shows 60 seconds, one
// pixel a tenth of a second, from x = 4.
const int MIDDLE = 76;

LONGLONG Seconds(double seconds)
{
    // Adding 0.5 rounds to the nearest unit. A product such as 10.05 * SECOND may fall just below
    // the whole number, and plain truncation would then lose a unit. This holds for times from 0
    // upwards.
    return static_cast<LONGLONG>(seconds * SECOND + 0.5);
}

int X(double seconds)
{
    // The inverse of what the control does with a mouse position while it shows 0 to 60 seconds:
    // X(10) is 104 and X(20) is 204. After a zoom it no longer fits.
    return 4 + static_cast<int>(seconds * 10 + 0.5);
}

// A timeline on a clock of the test and with the pop-up menus answered.
class CTestTimeline : public CKORTimeline
{
public:
    CTestTimeline()
    {
        // The clock starts one second after the system time and then stands still until a test
        // adds to it, so delays and held keys are measured without waiting and do not depend on
        // the machine's speed.
        KorGetSystemTimeAsFileTime(&now);
        now += SECOND;
    }

    LONGLONG now = 0;
    // The command chosen from the next menus, 0 for none.
    UINT nChoice = 0;
    // The commands of each menu shown (0 for a separator) and the checked one.
    std::vector<std::vector<UINT>> menus;
    // Both lists grow with each menu and are not cleared between them, so a test that opens
    // several finds the earlier entries first.
    std::vector<UINT> checked;

protected:
    LONGLONG CurrentTime() const override { return now; }
    // Stands in for showing the menu, which would wait for a user. It notes the items by position,
    // since separators have no ID to ask by, and returns nChoice whether or not the menu offers
    // it.
    UINT TrackMenu(CMenu& menu, CPoint) override
    {
        std::vector<UINT> ids;
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
            const UINT id = menu.GetMenuItemID(static_cast<int>(i));
            ids.push_back(id);
            if (menu.GetMenuState(i, MF_BYPOSITION) & MF_CHECKED)
                checked.push_back(id);
        }
        menus.push_back(ids);
        return nChoice;
    }
};

// The owner: records every event and answers as told.
class COwner
{
public:
    void Attach(CKORTimeline& timeline)
    {
        // The timeline gets the owner's plain address, so the owner must stay where it is as long
        // as events can arrive.
        timeline.m_pCallback = &COwner::Callback;
        timeline.m_pUserData = this;
    }
    std::vector<Event> RangeEvents() const
    {
        std::vector<Event> range;
        for (const Event& event : events) {
            // Keeps the codes that tell of a range and drops the rest, such as adjusting and
            // playing. In the tests 0 is proposed, 1 inserted, 2 selected, 3 moved, 4 begin
            // changed, 5 end changed, 6 removed and 7 the end of a change.
            if (event.nCode <= CKORTimeline::TL_EVENT_CHANGE_DONE)
                range.push_back(event);
        }
        return range;
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const Event& event : events)
            codes.push_back(event.nCode);
        return codes;
    }

    std::vector<Event> events;
    int nAcceptProposal = 1;
    int nAcceptMode = 1;
    int nResult = 0;
    // Moves the times to adjust (to key frames), else they stay.
    std::function<LONGLONG(LONGLONG, bool)> adjust;

private:
    // Static because the timeline takes a plain function; the owner comes back through the user
    // data. Answers are written into the timeline's own event, which is how it learns them.
    static int Callback(void* pUserData, Event* pEvent)
    {
        auto* pOwner = static_cast<COwner*>(pUserData);
        if (pEvent->nCode == CKORTimeline::TL_EVENT_PROPOSE)
            pEvent->range.nAnswer = pOwner->nAcceptProposal;
        if (pEvent->nCode == CKORTimeline::TL_EVENT_MODE)
            pEvent->mode.nAnswer = pOwner->nAcceptMode;
        // An empty std::function throws when called, so the time is left alone unless a test has
        // set one.
        if (pEvent->nCode == CKORTimeline::TL_EVENT_ADJUST_TIME && pOwner->adjust)
            pEvent->adjust.time = pOwner->adjust(pEvent->adjust.time, pEvent->adjust.bBackwards != 0);
        // Recorded after the answers are filled in, so a test can also see what was answered, for
        // example nAnswer 1 on an accepted proposal.
        pOwner->events.push_back(*pEvent);
        return pOwner->nResult;
    }
};

// Holds Shift (as GetKeyState sees it) for its lifetime.
class ShiftHeld
{
public:
    ShiftHeld()
    {
        ::GetKeyboardState(m_saved);
        BYTE keys[256];
        ::GetKeyboardState(keys);
        // The high bit marks a key as held down. The state belongs to the calling thread, which is
        // enough because SendMessage runs the control's handler on that same thread.
        keys[VK_SHIFT] = 0x80;
        ::SetKeyboardState(keys);
    }
    ~ShiftHeld() { ::SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256];
};

// Checks one event together with the code of the range event before it, so a sequence is verified
// as a chain: 0 after -1, 1 after 0, 2 after 1. The text in what names the step in a failure.
void ExpectRangeEvent(const Event& event, int nCode, int nPrevCode, LONGLONG begin, LONGLONG end, int nId,
                      const char* what)
{
    EXPECT_EQ(nCode, event.nCode) << what;
    EXPECT_EQ(nPrevCode, event.nPrevCode) << what;
    EXPECT_EQ(begin, event.range.begin) << what;
    EXPECT_EQ(end, event.range.end) << what;
    EXPECT_EQ(nId, event.range.nRangeId) << what;
}

// A timeline on a parent of its own, heard by an owner; the frame is half a
// band pixel unless given.
struct Page
{
    // The default of 500000 is 0.05 seconds, while one pixel is 0.1 seconds. Whole pixels
    // therefore fall on frame borders, and snapping to frames does not shift the expected times.
    explicit Page(LONGLONG frameDuration = 500000)
    {
        parent.ShowWindow(SW_SHOWNA);
        // The result is kept in a flag because a gtest ASSERT cannot be used in a constructor.
        // Each test has to check it before going on.
        created = timeline.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 608, 150), &parent, 100) != FALSE;
        timeline.m_rtFrameDuration = frameDuration;
        // The owner is attached last, so nothing that happens while the window is created ends up
        // in its list.
        owner.Attach(timeline);
    }

    CTestParent parent;
    CTestTimeline timeline;
    COwner owner;
    bool created = false;
};

// Drives one Page with mouse and key messages. They are sent, not posted, so the timeline has
// finished with each one when the helper returns, and the test can look at ranges and events
// straight away.
class Timeline : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(page.created); }

    void Send(UINT message, UINT flags, CPoint point)
    {
        timeline.SendMessage(message, flags, MAKELPARAM(point.x, point.y));
    }
    void Press(CPoint point, UINT flags = 0) { Send(WM_LBUTTONDOWN, MK_LBUTTON | flags, point); }
    void Move(CPoint point, UINT flags = MK_LBUTTON) { Send(WM_MOUSEMOVE, flags, point); }
    void Release(CPoint point, UINT flags = 0) { Send(WM_LBUTTONUP, flags, point); }
    // The release carries no MK_LBUTTON, as with a real mouse, where the button is already up when
    // the message arrives.
    void Drag(CPoint from, CPoint to, UINT flags = 0)
    {
        Press(from, flags);
        Move(to, MK_LBUTTON | flags);
        Release(to, flags);
    }
    void Click(int nButton, UINT flags = 0)
    {
        const Rect& rect = timeline.GetGeometry().buttons[nButton];
        // A button without width has no place in the current layout and cannot be hit. The ASSERT
        // leaves this helper alone, not the test that called it.
        ASSERT_GT(rect.Width, 0) << nButton;
        // Worked out before the press, because handling the click may change the layout that rect
        // refers to.
        const CPoint centre(rect.X + rect.Width / 2, rect.Y + rect.Height / 2);
        Press(centre, flags);
        Release(centre, flags);
    }
    void Key(UINT message, UINT key, bool bRepeat = false)
    {
        // The low word is the repeat count of 1. Bit 30 says the key was already down, which is
        // how a held key differs from a fresh press.
        timeline.SendMessage(message, key, 1 | (bRepeat ? 1 << 30 : 0));
    }
    // Serves what is queued as the program's message loop does.
    void ServeQueue()
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Gives PreTranslateMessage its turn before dispatching, a step that messages sent
            // straight to the window skip. The loop ends when the queue is empty.
            if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
    }
    // Null when there is no range with this ID. The tests fetch the pointer anew after each change
    // and do not keep it.
    const CKORTimeline::TLRange* Range(int nId) const { return timeline.FindRange(nId); }

    Page page;
    // The references are bound to parts of page, so page has to be declared before them.
    CTestTimeline& timeline = page.timeline;
    COwner& owner = page.owner;
};

TEST_F(Timeline, APressDragAndReleaseProposesInsertsAndSelectsTheRange)
{
    Drag(CPoint(X(10), MIDDLE), CPoint(X(20), MIDDLE));
    const std::vector<Event> events = owner.RangeEvents();
    ASSERT_EQ(3u, events.size());
    ExpectRangeEvent(events[0], 0, -1, Seconds(10), Seconds(20), 0, "proposed");
    EXPECT_EQ(1, events[0].range.nAnswer);
    ExpectRangeEvent(events[1], 1, 0, Seconds(10), Seconds(20), 0, "inserted");
    ExpectRangeEvent(events[2], 2, 1, Seconds(10), Seconds(20), 0, "selected");

    ASSERT_EQ(1u, timeline.GetRanges().size());
    EXPECT_EQ(Seconds(10), Range(0)->begin);
    EXPECT_EQ(Seconds(20), Range(0)->end);
    EXPECT_EQ(0, timeline.GetSelectedRange());
    // Selecting a range moves the position to its begin, which the menu test further down has to
    // allow for.
    EXPECT_EQ(Seconds(10), timeline.GetPosition());
    // A drag holds the mouse capture; it must be given back at the release, or later clicks
    // elsewhere would still come here.
    EXPECT_NE(timeline.m_hWnd, ::GetCapture());

    // Both ends went to the owner for adjusting, the begin backwards.
    std::vector<Event> adjusted;
    for (const Event& event : owner.events) {
        if (event.nCode == CKORTimeline::TL_EVENT_ADJUST_TIME)
            adjusted.push_back(event);
    }
    ASSERT_EQ(2u, adjusted.size());
    EXPECT_EQ(Seconds(10), adjusted[0].adjust.time);
    EXPECT_EQ(1, adjusted[0].adjust.bBackwards);
    EXPECT_EQ(Seconds(20), adjusted[1].adjust.time);
    EXPECT_EQ(0, adjusted[1].adjust.bBackwards);
}

TEST_F(Timeline, ADragLeftwardsInsertsFromTheReleaseAndStopsAtTheNeighbour)
{
    timeline.AddRange(Seconds(5), Seconds(8));
    Drag(CPoint(X(20), MIDDLE), CPoint(X(2), MIDDLE));
    // IDs count up from 0 in the order of adding, so the neighbour is 0 and the new range 1. The
    // release at 2 seconds lies beyond the neighbour, whose end at 8 becomes the begin.
    const CKORTimeline::TLRange* pInserted = Range(1);
    ASSERT_NE(nullptr, pInserted);
    EXPECT_EQ(Seconds(8), pInserted->begin);
    EXPECT_EQ(Seconds(20), pInserted->end);
}

TEST(TimelineClick, AClickInsertsThreeHundredSecondsCutAtTheNextRangeOrTheWindowAndShiftEndsThemAtTheClick)
{
    // A click at 10 would give 10 to 310, which the window cuts to 60 or a following range to 30.
    // With Shift the 300 seconds end at the click: 40 goes back to -260, cut to 0 or to the end of
    // a range before it. Four pixels of movement still count as a click.
    const struct
    {
        LPCSTR name;
        std::vector<KorTimeSpan> ranges;
        double at;
        int movedBy;
        bool shift;
        double begin, end;
    } cases[] = {
        {"alone", {}, 10, 0, false, 10, 60},
        {"before a range", {{Seconds(30), Seconds(35)}}, 10, 0, false, 10, 30},
        {"moved four pixels", {}, 10, 4, false, 10, 60},
        {"shift, alone", {}, 40, 0, true, 0, 40},
        {"shift, after a range", {{Seconds(5), Seconds(8)}}, 40, 0, true, 8, 40},
    };
    for (const auto& c : cases) {
        Page page(NOT_SET);
        ASSERT_TRUE(page.created);
        CTestTimeline& timeline = page.timeline;
        COwner& owner = page.owner;
        for (const KorTimeSpan& range : c.ranges)
            timeline.AddRange(range.begin, range.end);
        const UINT shift = c.shift ? MK_SHIFT : 0;
        timeline.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | shift, MAKELPARAM(X(c.at), MIDDLE));
        timeline.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | shift, MAKELPARAM(X(c.at) + c.movedBy, MIDDLE));
        timeline.SendMessage(WM_LBUTTONUP, shift, MAKELPARAM(X(c.at) + c.movedBy, MIDDLE));
        const std::vector<Event> events = owner.RangeEvents();
        ASSERT_EQ(3u, events.size()) << c.name;
        // With n ranges already there, IDs 0 to n - 1 are taken and the new one gets n.
        const int nId = static_cast<int>(c.ranges.size());
        ExpectRangeEvent(events[0], 0, -1, Seconds(c.begin), Seconds(c.end), nId, c.name);
        ASSERT_NE(nullptr, timeline.FindRange(nId)) << c.name;
        EXPECT_EQ(Seconds(c.begin), timeline.FindRange(nId)->begin) << c.name;
        EXPECT_EQ(Seconds(c.end), timeline.FindRange(nId)->end) << c.name;
    }
}

TEST_F(Timeline, TheOwnerRefusingTheProposalAndALockedTimelineInsertNothing)
{
    owner.nAcceptProposal = 0;
    Drag(CPoint(X(10), MIDDLE), CPoint(X(20), MIDDLE));
    EXPECT_TRUE(timeline.GetRanges().empty());
    ASSERT_EQ(1u, owner.RangeEvents().size());
    EXPECT_EQ(0, owner.RangeEvents()[0].nCode);

    // Emptied so that the checks below speak for the locked timeline alone. A refused proposal is
    // still heard as event 0, whereas a locked timeline does not even propose.
    owner.events.clear();
    owner.nAcceptProposal = 1;
    timeline.m_Style.bLocked = true;
    Drag(CPoint(X(10), MIDDLE), CPoint(X(20), MIDDLE));
    EXPECT_TRUE(timeline.GetRanges().empty());
    EXPECT_TRUE(owner.RangeEvents().empty());
    EXPECT_NE(timeline.m_hWnd, ::GetCapture());
}

TEST_F(Timeline, TooFewKeyFramesForARangeShowTheMessageAndInsertNothing)
{
    // Both ends are moved to the same key frame at 10 seconds, so nothing is left between them.
    owner.adjust = [](LONGLONG, bool) { return Seconds(10); };
    // Must exist before the drag, as it collects the text of the message box that the drag brings
    // up.
    CMessageBoxAnswer answer(0);
    Drag(CPoint(X(12), MIDDLE), CPoint(X(20), MIDDLE));
    EXPECT_TRUE(timeline.GetRanges().empty());
    ASSERT_EQ(1u, answer.texts.size());
    EXPECT_EQ(CString("There are too few keyframes in this movie for cutting.\nPlease reencode the movie with more key "
                      "frames."),
              answer.texts[0]);
    ASSERT_EQ(1u, owner.RangeEvents().size());
    EXPECT_EQ(0, owner.RangeEvents()[0].nCode);
}

TEST(TimelineDrag, DraggingARangeMovesItsPartWithinItsNeighbours)
{
    // The body dragged from 15 to 30 would become 25 to 35, but the neighbour at 25 holds it at 15
    // to 25. An edge is also caught two pixels inside the range. A begin at 19.5 would leave 5
    // pixels and is refused without a move event; at 19.3 the 7 pixels are just enough.
    const struct
    {
        LPCSTR name;
        int fromX;
        double to;
        std::vector<int> codes;  // range events after the press
        double begin, end;
    } cases[] = {
        {"body", X(15), 30, {2, 3, 7}, 15, 25},
        {"begin edge", X(10), 2, {2, 4, 7}, 5, 20},
        {"end edge", X(20) - 2, 40, {2, 5, 7}, 10, 25},
        {"end edge, shorter than 7 pixels", X(20) - 2, 10.5, {2, 7}, 10, 20},
        {"begin edge, shorter than 7 pixels", X(10), 19.5, {2, 7}, 10, 20},
        {"begin edge, 7 pixels", X(10), 19.3, {2, 4, 7}, 19.3, 20},
    };
    for (const auto& c : cases) {
        Page page;
        ASSERT_TRUE(page.created);
        CTestTimeline& timeline = page.timeline;
        COwner& owner = page.owner;
        // Added out of time order on purpose for the checks: the dragged range has ID 0 and lies
        // between the other two, so it has a neighbour on each side.
        timeline.AddRange(Seconds(10), Seconds(20));
        timeline.AddRange(Seconds(25), Seconds(30));
        timeline.AddRange(Seconds(0), Seconds(5));
        timeline.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.fromX, MIDDLE));
        timeline.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(X(c.to), MIDDLE));
        timeline.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(X(c.to), MIDDLE));

        std::vector<int> codes;
        for (const Event& event : owner.RangeEvents())
            codes.push_back(event.nCode);
        EXPECT_EQ(c.codes, codes) << c.name;
        // Leaves out the comparison below when the sequences differ, since it indexes both by the
        // same number.
        if (codes != c.codes)
            continue;
        const std::vector<Event> events = owner.RangeEvents();
        // Starts at 1 because event 0, the selection at the press, still carries the range as it
        // was before the drag.
        for (size_t i = 1; i < events.size(); ++i)
            ExpectRangeEvent(events[i], c.codes[i], c.codes[i - 1], Seconds(c.begin), Seconds(c.end), 0, c.name);
        EXPECT_EQ(Seconds(c.begin), timeline.FindRange(0)->begin) << c.name;
        EXPECT_EQ(Seconds(c.end), timeline.FindRange(0)->end) << c.name;
        EXPECT_NE(timeline.m_hWnd, ::GetCapture()) << c.name;
    }
}

TEST(TimelineDrag, ReleasingARangeAboveTheBandRemovesItAndBesideItKeepsIt)
{
    // The horizontal position decides first. The band runs from x = 4 to 604, so 1 and 607 are
    // beside it and keep the range, even at a height of 10 that would remove it in the middle.
    const struct
    {
        LPCSTR name;
        CPoint release;
        bool removed;
        int lastCode;
    } cases[] = {
        {"above", CPoint(X(15), 10), true, 6},
        {"below", CPoint(X(15), 140), true, 6},
        {"left of the band", CPoint(1, MIDDLE), false, 7},
        {"right of the band", CPoint(607, 10), false, 7},
    };
    for (const auto& c : cases) {
        Page page(NOT_SET);
        ASSERT_TRUE(page.created);
        CTestTimeline& timeline = page.timeline;
        COwner& owner = page.owner;
        timeline.AddRange(Seconds(10), Seconds(20));
        timeline.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X(15), MIDDLE));
        timeline.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.release.x, c.release.y));
        timeline.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.release.x, c.release.y));
        EXPECT_EQ(c.removed, timeline.FindRange(0) == nullptr) << c.name;
        ASSERT_FALSE(owner.RangeEvents().empty()) << c.name;
        const Event& last = owner.RangeEvents().back();
        EXPECT_EQ(c.lastCode, last.nCode) << c.name;
        EXPECT_EQ(0, last.range.nRangeId) << c.name;
        if (c.removed) {
            EXPECT_EQ(Seconds(10), last.range.begin) << c.name;
            EXPECT_EQ(Seconds(20), last.range.end) << c.name;
            EXPECT_EQ(-1, timeline.GetSelectedRange()) << c.name;
        }
    }
}

TEST_F(Timeline, ALockedTimelineKeepsARangeDraggedOutOfTheBand)
{
    timeline.AddRange(Seconds(10), Seconds(20));
    timeline.m_Style.bLocked = true;
    Drag(CPoint(X(15), MIDDLE), CPoint(X(15), 10));
    ASSERT_NE(nullptr, Range(0));
    // The drag ends with 7, a finished change, where an unlocked timeline would report 6.
    EXPECT_EQ(7, owner.RangeEvents().back().nCode);
    // S_FALSE is a success code, so a caller that tests with SUCCEEDED does not notice that the
    // range is still there.
    EXPECT_EQ(S_FALSE, timeline.RemoveRange(0));
    EXPECT_NE(nullptr, Range(0));
}

TEST_F(Timeline, EscapeDuringADragPutsTheRangeBack)
{
    timeline.AddRange(Seconds(10), Seconds(20));
    Press(CPoint(X(15), MIDDLE));
    Move(CPoint(X(18), MIDDLE));
    // The pointer moved by 3 seconds, from 15 to 18, and the begin follows by the same amount from
    // 10 to 13.
    EXPECT_EQ(Seconds(13), Range(0)->begin);
    ASSERT_EQ(3, owner.RangeEvents().back().nCode);

    // Posted and then served, so that the key passes through PreTranslateMessage as it does in the
    // program.
    timeline.PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    ServeQueue();
    EXPECT_EQ(Seconds(10), Range(0)->begin);
    EXPECT_EQ(Seconds(20), Range(0)->end);
    ExpectRangeEvent(owner.RangeEvents().back(), 7, 3, Seconds(10), Seconds(20), 0, "cancelled");
    EXPECT_NE(timeline.m_hWnd, ::GetCapture());

    // The button is still down after Escape, so a release follows. It must neither report anything
    // nor move the range again; the count covers all events, not just those of ranges.
    const size_t heard = owner.events.size();
    Release(CPoint(X(18), MIDDLE));
    EXPECT_EQ(heard, owner.events.size());
    EXPECT_EQ(Seconds(10), Range(0)->begin);
}

TEST_F(Timeline, MovesWithin200MillisecondsAreHeldBackAndReportedByTheTimer)
{
    timeline.AddRange(Seconds(10), Seconds(20));
    Press(CPoint(X(15), MIDDLE));
    Move(CPoint(X(16), MIDDLE));
    // Only 0.1 seconds after the reported move, so the next one to 12 is held back and the range
    // stays at 11.
    timeline.now += Seconds(0.1);
    Move(CPoint(X(17), MIDDLE));
    ExpectRangeEvent(owner.RangeEvents().back(), 3, 2, Seconds(11), Seconds(21), 0, "first move");
    // Between the two reports the range shows the values reported first.
    EXPECT_EQ(Seconds(11), Range(0)->begin);

    // Now 0.6 seconds have passed since the last report. The timer message is sent by hand,
    // because the test's clock does not set off real timers.
    timeline.now += Seconds(0.5);
    timeline.SendMessage(WM_TIMER, 42);
    ExpectRangeEvent(owner.RangeEvents().back(), 3, 3, Seconds(12), Seconds(22), 0, "held back");
    EXPECT_EQ(Seconds(12), Range(0)->begin);

    // Released soon after a held-back move: the values last reported stay.
    timeline.now += Seconds(0.1);
    // Again 0.1 seconds after a report, so the move to 14 is held back. The release does not catch
    // up on it: the range stays at 12, the value the owner last heard.
    Move(CPoint(X(19), MIDDLE));
    Release(CPoint(X(19), MIDDLE));
    ExpectRangeEvent(owner.RangeEvents().back(), 7, 3, Seconds(12), Seconds(22), 0, "released");
    EXPECT_EQ(Seconds(12), Range(0)->begin);
    const size_t heard = owner.events.size();
    // A timer message that arrives after the release must find nothing left to report.
    timeline.SendMessage(WM_TIMER, 42);
    EXPECT_EQ(heard, owner.events.size());
}

TEST(TimelineKeys, ArrowKeysMoveTheSelectedRangeAndShiftMovesItsEnd)
{
    // One press moves by one frame of 0.05 seconds. Up acts like right and down like left; with
    // Shift the begin stays and the end alone moves, reported as 5 instead of 3.
    const struct
    {
        UINT key;
        bool shift;
        double begin, end;
        int code;
    } cases[] = {
        {VK_RIGHT, false, 10.05, 20.05, 3}, {VK_UP, false, 10.05, 20.05, 3}, {VK_LEFT, false, 9.95, 19.95, 3},
        {VK_DOWN, false, 9.95, 19.95, 3},   {VK_RIGHT, true, 10, 20.05, 5},  {VK_LEFT, true, 10, 19.95, 5},
    };
    for (const auto& c : cases) {
        Page page;
        ASSERT_TRUE(page.created);
        CTestTimeline& timeline = page.timeline;
        COwner& owner = page.owner;
        timeline.AddRange(Seconds(10), Seconds(20));
        timeline.SelectRange(0);
        {
            // Shift is held through both key messages and let go at the end of the block, even
            // when the test leaves it early. A null pointer stands for no Shift.
            std::unique_ptr<ShiftHeld> shift(c.shift ? new ShiftHeld : nullptr);
            timeline.SendMessage(WM_KEYDOWN, c.key, 1);
            timeline.SendMessage(WM_KEYUP, c.key, 1);
        }
        const std::vector<Event> events = owner.RangeEvents();
        ASSERT_EQ(3u, events.size()) << c.key;
        // Event 0 is the selection made by SelectRange, which is why the move follows code 2. The
        // key release then closes the change with 7.
        ExpectRangeEvent(events[1], c.code, 2, Seconds(c.begin), Seconds(c.end), 0, "moved");
        ExpectRangeEvent(events[2], 7, c.code, Seconds(c.begin), Seconds(c.end), 0, "released");
        EXPECT_EQ(Seconds(c.begin), timeline.FindRange(0)->begin) << c.key;
        EXPECT_EQ(Seconds(c.end), timeline.FindRange(0)->end) << c.key;
    }
}

TEST_F(Timeline, AHeldArrowKeyStepsOnePercentOfTheWindowAfterOneSecond)
{
    timeline.AddRange(Seconds(10), Seconds(20));
    timeline.SelectRange(0);
    Key(WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(Seconds(10.05), Range(0)->begin);
    // The window shows 60 seconds, so one percent is 0.6: 10.05 becomes 10.65. After another 5
    // seconds the step has grown to 3 seconds, five percent, giving 13.65.
    timeline.now += Seconds(1.5);
    Key(WM_KEYDOWN, VK_RIGHT, true);
    EXPECT_EQ(Seconds(10.65), Range(0)->begin);
    timeline.now += Seconds(5);
    Key(WM_KEYDOWN, VK_RIGHT, true);
    EXPECT_EQ(Seconds(13.65), Range(0)->begin);
}

TEST_F(Timeline, ArrowKeysStopAtTheNeighbour)
{
    timeline.AddRange(Seconds(10), Seconds(20));
    // The neighbour begins exactly where the selected range ends, so there is no room for even one
    // frame.
    timeline.AddRange(Seconds(20), Seconds(30));
    timeline.SelectRange(0);
    Key(WM_KEYDOWN, VK_RIGHT);
    Key(WM_KEYUP, VK_RIGHT);
    EXPECT_EQ(Seconds(10), Range(0)->begin);
    EXPECT_EQ(Seconds(20), Range(0)->end);
}

TEST_F(Timeline, WithoutAFrameDurationOrAnOwnerAKeyStepsOnePixelOfTheWindow)
{
    timeline.m_rtFrameDuration = NOT_SET;
    timeline.m_pCallback = nullptr;
    timeline.AddRange(Seconds(10), Seconds(20));
    timeline.SelectRange(0);
    Key(WM_KEYDOWN, VK_RIGHT);
    Key(WM_KEYUP, VK_RIGHT);
    // One pixel is 0.1 seconds in this window, twice the step that the default frame duration
    // gives.
    EXPECT_EQ(Seconds(10.1), Range(0)->begin);
    EXPECT_EQ(Seconds(20.1), Range(0)->end);
    // Adjusting is the owner's work, so without a callback it fails with an error, while moving by
    // keys goes on without it.
    EXPECT_EQ(E_UNEXPECTED, timeline.AdjustTime(timeline.FindRange(0)->begin, true));
}

TEST_F(Timeline, WithoutAFrameDurationPressAndDragInsertUnsnapped)
{
    timeline.m_rtFrameDuration = NOT_SET;
    // These times lie on whole pixels, 107 and 211, so they must come back unchanged when there is
    // no frame to snap to.
    Drag(CPoint(X(10.3), MIDDLE), CPoint(X(20.7), MIDDLE));
    ASSERT_NE(nullptr, Range(0));
    EXPECT_EQ(Seconds(10.3), Range(0)->begin);
    EXPECT_EQ(Seconds(20.7), Range(0)->end);
}

TEST_F(Timeline, SelectingAndRemovingAnUnknownRangeFail)
{
    timeline.AddRange(Seconds(10), Seconds(20));
    EXPECT_EQ(E_INVALIDARG, timeline.SelectRange(5));
    EXPECT_EQ(-1, timeline.GetSelectedRange());
    EXPECT_EQ(E_INVALIDARG, timeline.RemoveRange(5));
    EXPECT_EQ(S_OK, timeline.RemoveRange(0));
    // The previous code is -1 because AddRange reports no range event and the two failed calls
    // left no trace either.
    ExpectRangeEvent(owner.RangeEvents().back(), 6, -1, Seconds(10), Seconds(20), 0, "removed");
}

TEST_F(Timeline, PlayButtonsReportTheSpeedChosenFromTheMenuAndSetTheirStates)
{
    timeline.AddRange(Seconds(10), Seconds(20));
    timeline.SelectRange(0);
    timeline.SetPlayState(TL_STOPPED);
    // TrackMenu returns this for the next menu, so it has to be set before the click that opens
    // it.
    timeline.nChoice = 32774;  // x 1/4
    Click(TL_BUTTON_SPEED);
    ASSERT_EQ(1u, timeline.menus.size());
    EXPECT_EQ(std::vector<UINT>({32768, 32769, 32770, 32771, 32772, 32773, 32774, 32775, 32776}), timeline.menus[0]);
    // The check mark stands at the speed in force when the menu opened, not at the one being
    // chosen.
    EXPECT_EQ(std::vector<UINT>({32772}), timeline.checked);
    ASSERT_EQ(13, owner.events.back().nCode);
    EXPECT_DOUBLE_EQ(0.25, owner.events.back().range.speed);

    Click(TL_BUTTON_PLAY);
    ASSERT_EQ(8, owner.events.back().nCode);
    // The speed from the menu is remembered and goes out with the play event, along with the
    // selected range's ID.
    EXPECT_DOUBLE_EQ(0.25, owner.events.back().range.speed);
    EXPECT_EQ(0, owner.events.back().range.flag);
    EXPECT_EQ(0, owner.events.back().range.nRangeId);
    EXPECT_EQ(TL_PLAYING, timeline.GetPlayState());
    EXPECT_EQ(TL_STATE_DISABLED, timeline.GetButtonState(TL_BUTTON_PLAY));
    EXPECT_EQ(TL_STATE_DISABLED, timeline.GetButtonState(TL_BUTTON_MODE));

    Click(TL_BUTTON_PAUSE);
    ASSERT_EQ(11, owner.events.back().nCode);
    EXPECT_EQ(TL_PAUSED, timeline.GetPlayState());

    // Makes the owner answer each event with a failure, which the timeline turns into a message
    // for reverse playback. The event itself has still been sent, with the chosen speed made
    // negative.
    owner.nResult = -1;
    {
        CMessageBoxAnswer answer(0);
        Click(TL_BUTTON_REVERSE);
        ASSERT_EQ(1u, answer.texts.size());
        EXPECT_EQ(CString("Reverse playback is not supported by this codec!"), answer.texts[0]);
    }
    ASSERT_EQ(9, owner.events.back().nCode);
    EXPECT_DOUBLE_EQ(-0.25, owner.events.back().range.speed);
    // Back to success, so that the stop below is not answered with a failure as well.
    owner.nResult = 0;

    Click(TL_BUTTON_STOP);
    ASSERT_EQ(10, owner.events.back().nCode);
    EXPECT_EQ(TL_STOPPED, timeline.GetPlayState());
    EXPECT_EQ(TL_STATE_DISABLED, timeline.GetButtonState(TL_BUTTON_STOP));
}

TEST_F(Timeline, TheZoomButtonHalvesTheWindowAndWithCtrlDoublesIt)
{
    timeline.SetPlayState(TL_STOPPED);
    Click(TL_BUTTON_ZOOM);
    // Halving keeps the middle at 30 seconds: 60 seconds become 30, from 15 to 45. Doubling with
    // Ctrl leads back to 0 to 60.
    EXPECT_EQ(Seconds(15), timeline.m_Style.rtVisibleStart);
    EXPECT_EQ(Seconds(45), timeline.m_Style.rtVisibleEnd);
    Click(TL_BUTTON_ZOOM, MK_CONTROL);
    EXPECT_EQ(0, timeline.m_Style.rtVisibleStart);
    EXPECT_EQ(Seconds(60), timeline.m_Style.rtVisibleEnd);
}

TEST(TimelineMenu, TheRangeMenuOffersWhatTheTimelineAllows)
{
    const UINT EDIT = 32788, REMOVE = 32784, PREVIEW = 32783, BEGIN = 32781, END = 32782;
    // A locked timeline loses the remove command alone. A read-only one keeps just the two
    // commands for begin and end, and the separator goes too, as nothing is left above it.
    const struct
    {
        LPCSTR name;
        bool readOnly;
        bool locked;
        std::vector<UINT> ids;
    } cases[] = {
        {"editable", false, false, {EDIT, REMOVE, PREVIEW, 0, BEGIN, END}},
        {"locked", false, true, {EDIT, PREVIEW, 0, BEGIN, END}},
        {"read-only", true, false, {BEGIN, END}},
    };
    for (const auto& c : cases) {
        Page page;
        ASSERT_TRUE(page.created);
        CTestTimeline& timeline = page.timeline;
        timeline.AddRange(Seconds(10), Seconds(20));
        timeline.m_bReadOnly = c.readOnly;
        timeline.m_Style.bLocked = c.locked;
        // WM_CONTEXTMENU carries screen coordinates, unlike the mouse messages sent elsewhere in
        // these tests, so the point is converted first.
        CPoint screen(X(15), MIDDLE);
        timeline.ClientToScreen(&screen);
        timeline.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(timeline.m_hWnd), MAKELPARAM(screen.x, screen.y));
        // Opening the menu on a range also selects it.
        EXPECT_EQ(0, timeline.GetSelectedRange()) << c.name;
        ASSERT_EQ(1u, timeline.menus.size()) << c.name;
        EXPECT_EQ(c.ids, timeline.menus[0]) << c.name;
    }
}

TEST_F(Timeline, TheRangeMenuSetsTheBeginToThePositionAndRemovesTheRange)
{
    timeline.AddRange(Seconds(10), Seconds(20));
    timeline.SetPosition(Seconds(12));
    CPoint screen(X(15), MIDDLE);
    timeline.ClientToScreen(&screen);
    const LPARAM at = MAKELPARAM(screen.x, screen.y);
    timeline.nChoice = 32781;
    timeline.SendMessage(WM_CONTEXTMENU, 0, at);
    // Selecting the range put the position at its begin.
    EXPECT_EQ(Seconds(10), Range(0)->begin);
    // The range is already selected this time, so opening the menu leaves the position at 12 and
    // the command has an effect.
    timeline.SetPosition(Seconds(12));
    timeline.SendMessage(WM_CONTEXTMENU, 0, at);
    EXPECT_EQ(Seconds(12), Range(0)->begin);
    ExpectRangeEvent(owner.RangeEvents().back(), 7, 4, Seconds(12), Seconds(20), 0, "begin set");

    timeline.nChoice = 32784;
    // The same point still hits the range, which now runs from 12 to 20 with the pointer at 15.
    timeline.SendMessage(WM_CONTEXTMENU, 0, at);
    EXPECT_EQ(nullptr, Range(0));
    EXPECT_EQ(6, owner.RangeEvents().back().nCode);
}

TEST_F(Timeline, TheModeMenuAsksTheOwner)
{
    timeline.nChoice = 32792;  // Delete-Mode
    Click(TL_BUTTON_MODE);
    ASSERT_EQ(1u, timeline.menus.size());
    EXPECT_EQ(std::vector<UINT>({32793, 32792}), timeline.menus[0]);
    EXPECT_EQ(std::vector<UINT>({32793}), timeline.checked);
    ASSERT_EQ(18, owner.events.back().nCode);
    EXPECT_EQ(0, owner.events.back().mode.bCopy);
    // The owner agreed, yet the flag is unchanged: the timeline asks and reports the answer, and
    // setting the mode is left to the owner.
    EXPECT_FALSE(timeline.m_Style.bDeleteMode);
    owner.nAcceptMode = 0;
    EXPECT_FALSE(timeline.AskModeChange(false));
    owner.nAcceptMode = 1;
    EXPECT_TRUE(timeline.AskModeChange(true));
}

// Paints the control into a picture of its size.
std::unique_ptr<Gdiplus::Bitmap> Paint(CKORTimeline& timeline)
{
    auto picture = std::make_unique<Gdiplus::Bitmap>(608, 150, PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(picture.get());
    // Calls the painting directly, so the result does not depend on whether the window is visible
    // or covered on the screen.
    timeline.OnPaint(graphics, Rect(0, 0, 608, 150));
    return picture;
}

Gdiplus::ARGB PixelAt(Gdiplus::Bitmap& picture, int x, int y)
{
    Gdiplus::Color colour;
    picture.GetPixel(x, y, &colour);
    return colour.GetValue();
}

TEST_F(Timeline, RangesArePaintedWithTheirBrushByIdAndWithADefaultWhenThereIsNone)
{
    timeline.AddRange(Seconds(5), Seconds(10));
    timeline.AddRange(Seconds(15), Seconds(20));
    timeline.AddRange(Seconds(25), Seconds(30));
    // The band is 87 high with film strips of 8: ranges from y = 43 to 110.
    const int bottom = 108;
    std::unique_ptr<Gdiplus::Bitmap> picture = Paint(timeline);
    const Gdiplus::Color painted(PixelAt(*picture, X(7.5), bottom));
    // A loose check for a clearly blue default: blue must exceed red by more than 40, without
    // fixing the exact shade.
    EXPECT_GT(painted.GetB(), painted.GetR() + 40);

    // Two brushes for three ranges, so they are used in turn by ID: 0 takes the first, 1 the
    // second and 2 the first again. Each gets one colour twice, which makes the expected pixels
    // exact.
    timeline.m_RangeBrushes = {CKORTimeline::TLBrush(1, 0xFFFF0000, 0xFFFF0000, 0),
                               CKORTimeline::TLBrush(1, 0xFF00FF00, 0xFF00FF00, 0)};
    picture = Paint(timeline);
    EXPECT_EQ(0xFFFF0000, PixelAt(*picture, X(7.5), bottom));
    EXPECT_EQ(0xFF00FF00, PixelAt(*picture, X(17.5), bottom));
    EXPECT_EQ(0xFFFF0000, PixelAt(*picture, X(27.5), bottom));
}

TEST_F(Timeline, AWindowWithoutLengthPutsEveryTimeAtTheBandsLeftEdge)
{
    timeline.AddRange(Seconds(10), Seconds(20));
    // Start and end are equal, so a conversion from time to pixels would divide by zero unless
    // this case is caught.
    timeline.m_Style.rtVisibleStart = timeline.m_Style.rtVisibleEnd = Seconds(30);
    timeline.SetPosition(Seconds(40));
    timeline.Redraw();
    EXPECT_EQ(4, timeline.FindRange(0)->hit.begin.X);
    EXPECT_EQ(4, KorTimeToX(timeline.BandStrip(), Seconds(40)));
    // Painting and moving the mouse have no result to compare; the test requires that they get
    // through with such a window.
    Paint(timeline);
    Move(CPoint(X(15), MIDDLE), 0);
    timeline.SelectRange(0);
    Key(WM_KEYDOWN, VK_RIGHT);
    // The key step comes from the frame duration and not from the window, so it is 0.05 seconds
    // here too.
    EXPECT_EQ(Seconds(10.05), Range(0)->begin);
}

}  // namespace

namespace {

TEST_F(Timeline, ThePointerShowsWhatAPressWouldDoAndComesBackAfterwards)
{
    timeline.AddRange(Seconds(10), Seconds(20));
    // Loading a system cursor again gives the same shared handle, so handles can be compared with
    // what GetCursor returns.
    const HCURSOR arrow = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    const HCURSOR sizing = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32644));
    const HCURSOR no = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32648));
    ::SetCursor(arrow);

    // No button flag here, so this is hovering, which must show what a press would do without
    // starting anything.
    Move(CPoint(X(10), MIDDLE), 0);
    EXPECT_EQ(sizing, ::GetCursor()) << "a range's begin edge";
    Move(CPoint(X(40), MIDDLE), 0);
    const HCURSOR insert = ::GetCursor();
    EXPECT_NE(arrow, insert) << "the empty band";
    EXPECT_NE(sizing, insert) << "the empty band";
    Move(CPoint(300, 5), 0);
    EXPECT_EQ(arrow, ::GetCursor()) << "outside the band and the overview";

    Press(CPoint(X(15), MIDDLE));
    // At x = 1 the pointer is beside the band, where a release would keep the range. Above the
    // band a release would remove it, and the pointer must look different from both that and the
    // arrow.
    Move(CPoint(1, 10));
    EXPECT_EQ(no, ::GetCursor()) << "a range dragged beside the band";
    Move(CPoint(X(15), 10));
    EXPECT_NE(no, ::GetCursor()) << "a range dragged above the band";
    EXPECT_NE(arrow, ::GetCursor()) << "a range dragged above the band";
    // Released at the point where the press took place, so the drag ends inside the band and the
    // range is not removed.
    Release(CPoint(X(15), MIDDLE));
    Move(CPoint(300, 5), 0);
    EXPECT_EQ(arrow, ::GetCursor()) << "after the drag";
}

}  // namespace
