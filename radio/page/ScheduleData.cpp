#include "ScheduleData.h"

#include <KorAppHelpers.h>
#include <KorProfileDateTime.h>
#include <RadioResource.h>

#include <afxwin.h>

namespace {

const char kSpanFormat[] = "%H:%M:%S";

}  // namespace

CScheduleData::CScheduleData(LONG kind)
    : m_nKind(kind), m_strSection(kind == KindCapture ? "SchedulerCapture" : "Scheduler"),
      m_QuickRecordDuration(0, 1, 0, 0), m_StartDateTime(COleDateTime::GetCurrentTime()),
      m_EndDateTime(m_StartDateTime)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    m_StartDateTime = KorGetProfileDateTime(m_strSection, "StartDateTime", m_StartDateTime);
    m_EndDateTime = KorGetProfileDateTime(m_strSection, "EndDateTime", m_EndDateTime);
    const COleDateTime duration = KorGetProfileDateTime(m_strSection, "QuickRecordDuration", GetDurationAsTime());
    m_QuickRecordDuration.SetDateTimeSpan(0, duration.GetHour(), duration.GetMinute(), duration.GetSecond());
    m_nRecHours = static_cast<LONG>(app->GetProfileInt(m_strSection, "RecHours", 0));
    m_nRecMinutes = static_cast<LONG>(app->GetProfileInt(m_strSection, "RecMinutes", 30));
    m_nMode = static_cast<LONG>(app->GetProfileInt(m_strSection, "Mode", ModeOff));
    if (m_nKind == KindCapture) {
        m_nDevice = static_cast<LONG>(app->GetProfileInt(m_strSection, "Device", -1));
        m_strDeviceName = app->GetProfileString(m_strSection, "DeviceName", "");
    } else {
        m_strURL = app->GetProfileString(m_strSection, "URL", "");
    }
}

void CScheduleData::Save()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    KorWriteProfileDateTime(m_strSection, "StartDateTime", m_StartDateTime);
    KorWriteProfileDateTime(m_strSection, "EndDateTime", m_EndDateTime);
    KorWriteProfileDateTime(m_strSection, "QuickRecordDuration", GetDurationAsTime());
    app->WriteProfileInt(m_strSection, "RecHours", m_nRecHours);
    app->WriteProfileInt(m_strSection, "RecMinutes", m_nRecMinutes);
    app->WriteProfileInt(m_strSection, "Mode", m_nMode);
    if (m_nKind == KindCapture) {
        app->WriteProfileInt(m_strSection, "Device", m_nDevice);
        app->WriteProfileString(m_strSection, "DeviceName", m_strDeviceName);
    } else {
        app->WriteProfileString(m_strSection, "URL", m_strURL);
    }
}

COleDateTime CScheduleData::GetDurationAsTime() const
{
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
            const CString remaining = (m_QuickRecordStart + m_QuickRecordDuration - now).Format(kSpanFormat);
            text.FormatMessage(LoadModuleString(IDS_SCHEDULE_QUICK_RUNNING), duration.GetString(), remaining.GetString());
        } else {
            text.FormatMessage(LoadModuleString(IDS_SCHEDULE_QUICK), duration.GetString());
        }
        return text;
    case ModeScheduler:
        text.FormatMessage(LoadModuleString(IDS_SCHEDULE_WINDOW), m_StartDateTime.Format().GetString(),
                           m_EndDateTime.Format().GetString(),
                           (m_nKind == KindCapture ? m_strDeviceName : m_strURL).GetString());
        return text;
    default:
        return text;
    }
}
