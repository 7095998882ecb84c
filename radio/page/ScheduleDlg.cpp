#include "ScheduleDlg.h"

IMPLEMENT_DYNAMIC(CScheduleDlg, CKORResizeableDialog)

CScheduleDlg::CScheduleDlg(CWnd* pParent, CScheduleData& schedule, CStationList* pStationList)
    : CKORResizeableDialog(142, pParent), m_Schedule(schedule), m_pStationList(pStationList)
{
}

CScheduleDlg::CScheduleDlg(CWnd* pParent, CScheduleData& schedule, CComboBox* pDeviceCombo)
    : CKORResizeableDialog(142, pParent), m_Schedule(schedule), m_pDeviceCombo(pDeviceCombo)
{
}

CScheduleDlg::~CScheduleDlg() = default;
