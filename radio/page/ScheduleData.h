// A schedule of recordings: off, a quick recording from now for a duration,
// or a window between a start and an end. Kind 0 (the radio, profile section
// "Scheduler") names a station; kind 1 (audio capture, "SchedulerCapture")
// a sound-card device.
#pragma once

#include <afxdisp.h>

class StationEntry;

class CScheduleData
{
public:
    enum : LONG { KindRadio = 0, KindCapture = 1 };
    enum : LONG { ModeOff = 0, ModeQuickRecord = 1, ModeScheduler = 2 };

    // Reads every value of the kind from the profile.
    explicit CScheduleData(LONG kind);
    virtual ~CScheduleData() = default;

    void Save();
    // "Off", "Recording for ...", "From ... to ... (...)."; a running quick
    // recording's remaining time is counted from now. A radio window
    // without a station says "No station".
    CString GetDescription(const COleDateTime& now) const;
    // The quick recording's duration as a time of day (the date part zero).
    COleDateTime GetDurationAsTime() const;

    LONG m_nKind;
    CString m_strSection;
    LONG m_nMode = ModeOff;
    // The station's address; empty when the schedule has none (it records nothing).
    CString m_strURL;
    LONG m_nDevice = -1;
    CString m_strDeviceName;
    // Set by the page that runs a quick recording; not stored.
    COleDateTime m_QuickRecordStart;
    LONG m_bQuickRecordRunning = 0;
    COleDateTimeSpan m_QuickRecordDuration;
    LONG m_nRecHours = 0;
    LONG m_nRecMinutes = 30;
    // The station the dialog's OK chose (not owned): taken at once, never kept.
    StationEntry* m_pStation = nullptr;
    COleDateTime m_StartDateTime;
    COleDateTime m_EndDateTime;
};
