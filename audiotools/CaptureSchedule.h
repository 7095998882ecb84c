// What the capture page's schedule check (every 500 ms) does, decided from
// the page's recording state, the capture schedule and the time given.
#pragma once

#include <ScheduleData.h>

enum CaptureRecordingKind { kCaptureIdle = 0, kCaptureByHand = 1, kCaptureQuick = 2, kCaptureScheduled = 3 };

struct CaptureScheduleState
{
    bool bRecording = false;
    int nKind = kCaptureIdle;
    bool bScheduledStartDone = false;
    bool bStartingBySchedule = false;
};

enum class CaptureScheduleStep {
    None,
    Stop,            // the quick record's time or the schedule's window is over
    RefreshLabel,    // a quick record runs on: its remaining time is shown
    StartScheduled,  // the schedule's window is open: record into it
};

CaptureScheduleStep DecideCaptureSchedule(const CaptureScheduleState& state, const CScheduleData& schedule,
                                          const COleDateTime& now);
