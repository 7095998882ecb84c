// The schedule's profile forms and its description.
#include "RadioDialogTestApp.h"
#include "ScheduleData.h"

namespace {

using ScheduleData = RadioDialogTest;

// Checks how CScheduleData takes its values from the application profile, writes them back and
// puts them into words. The constructor reads the profile section of its kind, so a test prepares
// the profile first, or calls Save and then builds a second object to see what was kept.
// GetDescription works on the fields in memory and on a time passed in. The tests use
// RadioDialogTest through an alias, which gives them their own suite name while m_app still
// supplies the profile.
TEST_F(ScheduleData, AProfileWithoutTheSectionGivesTheDefaults)
{
    for (LONG kind : {CScheduleData::KindRadio, CScheduleData::KindCapture}) {
        // The default start is the moment of construction, so it can only be held between two
        // clock readings.
        const COleDateTime before = COleDateTime::GetCurrentTime();
        CScheduleData schedule(kind);
        const COleDateTime after = COleDateTime::GetCurrentTime();
        EXPECT_EQ(CScheduleData::ModeOff, schedule.m_nMode);
        EXPECT_EQ(CString(), schedule.m_strURL);
        EXPECT_EQ(-1, schedule.m_nDevice);
        EXPECT_EQ(CString(), schedule.m_strDeviceName);
        EXPECT_EQ(0, schedule.m_nRecHours);
        EXPECT_EQ(30, schedule.m_nRecMinutes);
        EXPECT_EQ(3600.0, schedule.m_QuickRecordDuration.GetTotalSeconds());
        EXPECT_TRUE(before <= schedule.m_StartDateTime && schedule.m_StartDateTime <= after);
        // The data leaves the end equal to the start; it is the dialog that proposes an end one
        // hour later.
        EXPECT_EQ(schedule.m_StartDateTime, schedule.m_EndDateTime);
    }
}

TEST_F(ScheduleData, SavedValuesAreReadBackPerKind)
{
    const struct
    {
        LONG kind;
        LPCSTR section;
        // The key that this kind must not write, because the value belongs to the other kind.
        LPCSTR absentKey;
    } cases[] = {
        {CScheduleData::KindRadio, "Scheduler", "Device"},
        {CScheduleData::KindCapture, "SchedulerCapture", "URL"},
    };
    for (const auto& c : cases) {
        // Both kinds get a URL and a device, so that the value a kind does not keep can be seen to
        // go missing.
        CScheduleData saved(c.kind);
        saved.m_nMode = CScheduleData::ModeScheduler;
        saved.m_strURL = "http://radio.example/stream";
        saved.m_nDevice = 3;
        saved.m_strDeviceName = "Line In";
        saved.m_nRecHours = 12;
        saved.m_nRecMinutes = 5;
        saved.m_QuickRecordDuration.SetDateTimeSpan(0, 2, 30, 0);
        saved.m_StartDateTime = COleDateTime(2026, 12, 24, 18, 0, 0);
        saved.m_EndDateTime = COleDateTime(2026, 12, 24, 20, 15, 30);
        saved.Save();

        // A fresh object holds only what Save put into the profile, not what is still in memory.
        CScheduleData read(c.kind);
        EXPECT_EQ(CScheduleData::ModeScheduler, read.m_nMode) << c.section;
        EXPECT_EQ(c.kind == CScheduleData::KindRadio ? saved.m_strURL : CString(), read.m_strURL);
        // A radio schedule does not keep its device, so 3 is read back as the default of -1.
        EXPECT_EQ(c.kind == CScheduleData::KindCapture ? 3 : -1, read.m_nDevice);
        EXPECT_EQ(c.kind == CScheduleData::KindCapture ? saved.m_strDeviceName : CString(), read.m_strDeviceName);
        EXPECT_EQ(12, read.m_nRecHours);
        EXPECT_EQ(5, read.m_nRecMinutes);
        EXPECT_EQ(CString("02:30:00"), read.m_QuickRecordDuration.Format("%H:%M:%S"));
        EXPECT_EQ(saved.m_StartDateTime, read.m_StartDateTime);
        EXPECT_EQ(saved.m_EndDateTime, read.m_EndDateTime);
        // The empty default comes back only if the key was never written.
        EXPECT_EQ(CString(), m_app.GetProfileString(c.section, c.absentKey, ""));
        // The duration is kept as a time of day, without a date.
        EXPECT_EQ(COleDateTime(1899, 12, 30, 2, 30, 0).Format(),
                  m_app.GetProfileString(c.section, "QuickRecordDuration"));
    }
}

TEST_F(ScheduleData, UnreadableDateTimesGiveTheDefaults)
{
    // The profile must be written before the schedule is built, since the constructor is what
    // reads it.
    m_app.WriteProfileString("Scheduler", "StartDateTime", "not a date");
    m_app.WriteProfileString("Scheduler", "QuickRecordDuration", "");
    const COleDateTime before = COleDateTime::GetCurrentTime();
    CScheduleData schedule(CScheduleData::KindRadio);
    EXPECT_TRUE(before <= schedule.m_StartDateTime);
    EXPECT_EQ(CString("01:00:00"), schedule.m_QuickRecordDuration.Format("%H:%M:%S"));
}

TEST_F(ScheduleData, DescribesEachMode)
{
    // A fixed time takes the place of the clock, which makes the remaining time predictable.
    const COleDateTime now(2026, 12, 15, 16, 30, 0);
    const COleDateTime start(2026, 12, 24, 18, 0, 0);
    const COleDateTime end(2026, 12, 24, 20, 0, 0);
    // Built with the same argument-free Format, so the expected text follows the regional settings
    // of the machine.
    const CString window = "From " + start.Format() + " to " + end.Format();
    const struct
    {
        LONG kind;
        LONG mode;
        LONG running;
        int durationMinutes;
        CString expected;
        // Rows that stop at the expected text get this address; one row overrides it to reach "No
        // station".
        LPCSTR url = "http://radio.example/";
    } cases[] = {
        {CScheduleData::KindRadio, CScheduleData::ModeOff, 0, 60, "Off"},
        {CScheduleData::KindRadio, CScheduleData::ModeQuickRecord, 0, 150, "Recording for 02:30:00 (hrs:min:sec)."},
        {CScheduleData::KindRadio, CScheduleData::ModeQuickRecord, 1, 60,
         "Recording for 01:00:00 (hrs:min:sec). Remaining: 00:45:00 (hrs:min:sec)"},
        {CScheduleData::KindRadio, CScheduleData::ModeScheduler, 0, 60, window + " (http://radio.example/)."},
        {CScheduleData::KindRadio, CScheduleData::ModeScheduler, 0, 60, window + " (No station).", ""},
        {CScheduleData::KindCapture, CScheduleData::ModeScheduler, 0, 60, window + " (Line In)."},
        {CScheduleData::KindRadio, 3, 0, 60, ""},
    };
    for (const auto& c : cases) {
        CScheduleData schedule(c.kind);
        schedule.m_nMode = c.mode;
        schedule.m_bQuickRecordRunning = c.running;
        // The recording began 15 minutes before now, so a duration of 60 minutes leaves 00:45:00.
        // The remaining part appears only in the row whose running flag is 1.
        schedule.m_QuickRecordStart = now - COleDateTimeSpan(0, 0, 15, 0);
        // Splits the minutes into hours and rest: 150 becomes 2 hours and 30 minutes.
        schedule.m_QuickRecordDuration.SetDateTimeSpan(0, c.durationMinutes / 60, c.durationMinutes % 60, 0);
        schedule.m_strURL = c.url;
        // The radio rows get a device name too, which must not turn up in their text.
        schedule.m_strDeviceName = "Line In";
        schedule.m_StartDateTime = start;
        schedule.m_EndDateTime = end;
        EXPECT_EQ(c.expected, schedule.GetDescription(now)) << c.mode;
    }
}

}  // namespace
