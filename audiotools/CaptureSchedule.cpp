/*
 * Decides one step from the values passed in and changes nothing itself, so the caller has to
 * carry out the step and update the state before the next check.
 */
#include "CaptureSchedule.h"

namespace {

// A stop comes at the first check half a second after the end at least.
const COleDateTimeSpan kStopGrace(0.5 / 86400.0);

}  // namespace

CaptureScheduleStep DecideCaptureSchedule(const CaptureScheduleState& state, const CScheduleData& schedule,
                                          const COleDateTime& now)
{
    if (state.bRecording) {
        if (state.nKind == kCaptureQuick) {
            // A quick record of 5 minutes begun at 10:00:00 stops at the first check from
            // 10:05:00.5 on.
            const COleDateTime end = schedule.m_QuickRecordStart + schedule.m_QuickRecordDuration + kStopGrace;
            return end <= now ? CaptureScheduleStep::Stop : CaptureScheduleStep::RefreshLabel;
        }
        if (state.nKind == kCaptureScheduled && state.bScheduledStartDone && schedule.m_EndDateTime + kStopGrace <= now)
            return CaptureScheduleStep::Stop;
        return CaptureScheduleStep::None;
    }
    // The two flags keep later checks within the same window from starting the recording again.
    if (schedule.m_nMode == CScheduleData::ModeScheduler && !state.bScheduledStartDone &&
        schedule.m_StartDateTime <= now && now < schedule.m_EndDateTime && !state.bStartingBySchedule)
        return CaptureScheduleStep::StartScheduled;
    return CaptureScheduleStep::None;
}
