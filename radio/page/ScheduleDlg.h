// The "Schedule" dialog (template 142) that edits a CScheduleData: the mode,
// the quick recording's duration, the scheduler's start and end, and the
// station (radio) or device (capture) it records.
#pragma once

#include <KORResizeableDialog.h>

class CComboBox;
class CScheduleData;
class CStationList;

class CScheduleDlg : public CKORResizeableDialog
{
    DECLARE_DYNAMIC(CScheduleDlg)
public:
    CScheduleDlg(CWnd* pParent, CScheduleData& schedule, CStationList* pStationList);
    CScheduleDlg(CWnd* pParent, CScheduleData& schedule, CComboBox* pDeviceCombo);
    ~CScheduleDlg() override;

private:
    CScheduleData& m_Schedule;
    CStationList* m_pStationList = nullptr;
    CComboBox* m_pDeviceCombo = nullptr;
};
