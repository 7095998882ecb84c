// The schedule check's decisions at given times: the quick record's end,
// the scheduled window's start and end.
#include <CaptureSchedule.h>

#include <gtest/gtest.h>

namespace {

// A fixed time that the tests count from, so no result depends on the clock.
const COleDateTime kNoon(2026, 3, 14, 12, 0, 0);

// COleDateTimeSpan takes days, hence the division by the 86400 seconds of a day. At(-60) is
// 11:59:00, and fractions such as 10.4 seconds are kept.
COleDateTime At(double seconds)
{
    return kNoon + COleDateTimeSpan(seconds / 86400.0);
}

// Gives the steps as text, so that a failed comparison prints their names and not bare numbers. A
// value outside the enumeration falls through to the question mark.
const char* Name(CaptureScheduleStep step)
{
    switch (step) {
    case CaptureScheduleStep::None:
        return "None";
    case CaptureScheduleStep::Stop:
        return "Stop";
    case CaptureScheduleStep::RefreshLabel:
        return "RefreshLabel";
    case CaptureScheduleStep::StartScheduled:
        return "StartScheduled";
    }
    return "?";
}

}  // namespace

TEST(CaptureSchedule, AQuickRecordOfTenSecondsStopsAtTheFirstCheckAfterTenAndAHalf)
{
    CScheduleData schedule(CScheduleData::KindCapture);
    schedule.m_nMode = CScheduleData::ModeQuickRecord;
    // The arguments are days, hours, minutes and seconds.
    schedule.m_QuickRecordDuration.SetDateTimeSpan(0, 0, 0, 10);
    schedule.m_QuickRecordStart = kNoon;
    CaptureScheduleState state;
    // The state stays the same for all checks, so each decision depends on the time alone.
    state.bRecording = true;
    state.nKind = kCaptureQuick;
    const struct
    {
        double seconds;
        // The stop is due at the duration plus half a second, that moment included: 10 + 0.5 gives
        // Stop at 10.5, while 10.4 still only refreshes the label. A later check, as at 11.0,
        // gives Stop as well, so the exact moment need not be hit.
        CaptureScheduleStep step;
    } checks[] = {{0.5, CaptureScheduleStep::RefreshLabel},
                  {10.0, CaptureScheduleStep::RefreshLabel},
                  {10.4, CaptureScheduleStep::RefreshLabel},
                  {10.5, CaptureScheduleStep::Stop},
                  {11.0, CaptureScheduleStep::Stop}};
    for (const auto& check : checks)
        EXPECT_STREQ(Name(DecideCaptureSchedule(state, schedule, At(check.seconds))), Name(check.step))
            << check.seconds;
}

TEST(CaptureSchedule, TheWindowStartsOnceWhileOpenAndStopsHalfASecondAfterItsEnd)
{
    CScheduleData schedule(CScheduleData::KindCapture);
    schedule.m_nMode = CScheduleData::ModeScheduler;
    // The window runs from 11:59:00 to 12:01:00, with the checks counted from noon between them.
    schedule.m_StartDateTime = At(-60);
    schedule.m_EndDateTime = At(60);
    // The start belongs to the window and the end doesn't: -60 starts, 60 does nothing. A start
    // already done, one under way, or a recording made by hand each prevents a scheduled start. A
    // scheduled recording runs on past the end and stops at 60 + 0.5 seconds, so 60.4 is still too
    // early.
    const struct
    {
        const char* what;
        bool recording;
        int kind;
        bool done;
        bool starting;
        double seconds;
        LONG mode;
        CaptureScheduleStep step;
    } cases[] = {
        {"open window, started in the past", false, kCaptureIdle, false, false, 0, CScheduleData::ModeScheduler,
         CaptureScheduleStep::StartScheduled},
        {"at its start", false, kCaptureIdle, false, false, -60, CScheduleData::ModeScheduler,
         CaptureScheduleStep::StartScheduled},
        {"before its start", false, kCaptureIdle, false, false, -61, CScheduleData::ModeScheduler,
         CaptureScheduleStep::None},
        {"at its end", false, kCaptureIdle, false, false, 60, CScheduleData::ModeScheduler, CaptureScheduleStep::None},
        {"started before", false, kCaptureIdle, true, false, 0, CScheduleData::ModeScheduler,
         CaptureScheduleStep::None},
        {"starting now", false, kCaptureIdle, false, true, 0, CScheduleData::ModeScheduler, CaptureScheduleStep::None},
        {"schedule off", false, kCaptureIdle, false, false, 0, CScheduleData::ModeOff, CaptureScheduleStep::None},
        {"recording by hand in the window", true, kCaptureByHand, false, false, 0, CScheduleData::ModeScheduler,
         CaptureScheduleStep::None},
        {"scheduled, before end + 0.5 s", true, kCaptureScheduled, true, false, 60.4, CScheduleData::ModeScheduler,
         CaptureScheduleStep::None},
        {"scheduled, at end + 0.5 s", true, kCaptureScheduled, true, false, 60.5, CScheduleData::ModeScheduler,
         CaptureScheduleStep::Stop},
    };
    for (const auto& c : cases) {
        // The schedule is shared by all cases, so the mode is set each time; otherwise ModeOff
        // would carry over into the cases after it. The state is built anew for each case.
        schedule.m_nMode = c.mode;
        CaptureScheduleState state;
        state.bRecording = c.recording;
        state.nKind = c.kind;
        state.bScheduledStartDone = c.done;
        state.bStartingBySchedule = c.starting;
        EXPECT_STREQ(Name(DecideCaptureSchedule(state, schedule, At(c.seconds))), Name(c.step)) << c.what;
    }
}
