#include "ScheduleData.h"

CScheduleData::CScheduleData(LONG kind) : m_nKind(kind), m_strSection(kind == KindCapture ? "SchedulerCapture" : "Scheduler")
{
}

void CScheduleData::Save()
{
}

CString CScheduleData::GetDescription() const
{
    return CString();
}
