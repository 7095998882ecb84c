// The "Schedule" dialog (template 142) that edits a CScheduleData: the mode,
// the quick recording's duration, the scheduler's start and end, and the
// station (radio) or device (capture) it records. A radio schedule whose
// station is not in the list shows "No station" and keeps none on OK. OK
// writes the schedule back and saves it; Cancel leaves it as it was.
#pragma once

#include "RadioDialog.h"

#include <afxdtctl.h>

class CComboBox;
class CScheduleData;
class CStationList;

class CScheduleDlg : public CRadioDialog
{
    DECLARE_DYNAMIC(CScheduleDlg)
public:
    CScheduleDlg(CWnd* pParent, CScheduleData& schedule, CStationList* pStationList);
    CScheduleDlg(CWnd* pParent, CScheduleData& schedule, CComboBox* pDeviceCombo);
    ~CScheduleDlg() override;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnModeClicked();

    DECLARE_MESSAGE_MAP()

private:
    // Start and end as the pickers show them; the end an hour after an equal start.
    void TakeTimes();
    void FillStations();
    void FillDevices();
    // The duration picker in mode 1, the station and the window in mode 2.
    void EnableForMode(int nMode);

    CScheduleData& m_Schedule;
    CStationList* m_pStationList = nullptr;
    CComboBox* m_pDeviceCombo = nullptr;
    int m_nMode;
    COleDateTime m_StartDate;
    COleDateTime m_StartTime;
    COleDateTime m_EndDate;
    COleDateTime m_EndTime;
    COleDateTime m_Duration;
    CComboBox m_Combo;
    CDateTimeCtrl m_DurationPicker;
};
