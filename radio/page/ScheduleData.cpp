/*
 * Keeps one recording schedule and moves it between memory and the profile. The constructor sets
 * defaults, then reads the section chosen by the kind; Save writes the same keys back, so the two
 * must change together. The quick duration is a span in memory but a time of day in the profile,
 * converted by GetDurationAsTime. GetDescription turns the current mode into text and changes
 * nothing.
 */
#include "ScheduleData.h"

#include <KorAppHelpers.h>
#include <KorProfileDateTime.h>
#include <RadioProfileKeys.h>
#include <RadioResource.h>

#include <afxwin.h>

namespace {

const char kSpanFormat[] = "%H:%M:%S";

}  // namespace

// m_EndDateTime copies m_StartDateTime, which works because the header declares the start first.
// Kinds other than KindCapture use the radio's section.
CScheduleData::CScheduleData(LONG kind)
    : m_nKind(kind),
      m_strSection(kind == KindCapture ? kCaptureScheduleSection : kRadioScheduleSection),
      m_QuickRecordDuration(0, 1, 0, 0),
      m_StartDateTime(COleDateTime::GetCurrentTime()),
      m_EndDateTime(m_StartDateTime)
{
    CWinApp* app = AfxGetApp();
    // Without an application object the defaults stay: mode off, one hour, start and end both now.
    if (app == nullptr)
        return;
    m_StartDateTime = KorGetProfileDateTime(m_strSection, kScheduleStartKey, m_StartDateTime);
    m_EndDateTime = KorGetProfileDateTime(m_strSection, kScheduleEndKey, m_EndDateTime);
    const COleDateTime duration = KorGetProfileDateTime(m_strSection, kScheduleQuickDurationKey, GetDurationAsTime());
    // Only hours, minutes and seconds are taken, so a duration is at most 23:59:59.
    m_QuickRecordDuration.SetDateTimeSpan(0, duration.GetHour(), duration.GetMinute(), duration.GetSecond());
    m_nRecHours = static_cast<LONG>(app->GetProfileInt(m_strSection, kScheduleHoursKey, 0));
    m_nRecMinutes = static_cast<LONG>(app->GetProfileInt(m_strSection, kScheduleMinutesKey, 30));
    m_nMode = static_cast<LONG>(app->GetProfileInt(m_strSection, kScheduleModeKey, ModeOff));
    // Device and address are each read for one kind only; the other keeps its default.
    if (m_nKind == KindCapture) {
        m_nDevice = static_cast<LONG>(app->GetProfileInt(m_strSection, kScheduleDeviceKey, -1));
        m_strDeviceName = app->GetProfileString(m_strSection, kScheduleDeviceNameKey, "");
    } else {
        m_strURL = app->GetProfileString(m_strSection, kScheduleUrlKey, "");
    }
}

void CScheduleData::Save()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    KorWriteProfileDateTime(m_strSection, kScheduleStartKey, m_StartDateTime);
    KorWriteProfileDateTime(m_strSection, kScheduleEndKey, m_EndDateTime);
    KorWriteProfileDateTime(m_strSection, kScheduleQuickDurationKey, GetDurationAsTime());
    app->WriteProfileInt(m_strSection, kScheduleHoursKey, m_nRecHours);
    app->WriteProfileInt(m_strSection, kScheduleMinutesKey, m_nRecMinutes);
    app->WriteProfileInt(m_strSection, kScheduleModeKey, m_nMode);
    if (m_nKind == KindCapture) {
        app->WriteProfileInt(m_strSection, kScheduleDeviceKey, m_nDevice);
        app->WriteProfileString(m_strSection, kScheduleDeviceNameKey, m_strDeviceName);
    } else {
        app->WriteProfileString(m_strSection, kScheduleUrlKey, m_strURL);
    }
}

COleDateTime CScheduleData::GetDurationAsTime() const
{
    // 30 December 1899 is day zero of COleDateTime, so 01:30:00 becomes 1.5 / 24 = 0.0625.
    return COleDateTime(1899, 12, 30, m_QuickRecordDuration.GetHours(), m_QuickRecordDuration.GetMinutes(),
                        m_QuickRecordDuration.GetSeconds());
}

CString CScheduleData::GetDescription(const COleDateTime& now) const
{
    CString text;
    const CString duration = m_QuickRecordDuration.Format(kSpanFormat);
    switch (m_nMode) {
    case ModeOff:
        return LoadModuleString(IDS_RADIO_OFF);
    case ModeQuickRecord:
        if (m_bQuickRecordRunning) {
            // Started at 20:00:00 for 01:00:00, at 20:15:00 this gives 00:45:00.
            const CString remaining = (m_QuickRecordStart + m_QuickRecordDuration - now).Format(kSpanFormat);
            // GetString passes plain pointers, as variable arguments need.
            text.FormatMessage(LoadModuleString(IDS_SCHEDULE_QUICK_RUNNING), duration.GetString(),
                               remaining.GetString());
        } else {
            text.FormatMessage(LoadModuleString(IDS_SCHEDULE_QUICK), duration.GetString());
        }
        return text;
    case ModeScheduler: {
        CString source = m_nKind == KindCapture ? m_strDeviceName : m_strURL;
        if (m_nKind == KindRadio && m_strURL.IsEmpty())
            source = LoadModuleString(IDS_SCHEDULE_NO_STATION);
        text.FormatMessage(LoadModuleString(IDS_SCHEDULE_WINDOW), m_StartDateTime.Format().GetString(),
                           m_EndDateTime.Format().GetString(), source.GetString());
        return text;
    }
    // A mode outside the known three gives an empty text.
    default:
        return text;
    }
}
