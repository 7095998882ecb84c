/*
 * Edits a CScheduleData through working copies, so that Cancel needs no undo. TakeTimes copies
 * mode, times and duration in, DoDataExchange moves them to and from the controls, and OnOK checks
 * them, writes them back and saves. The constructor used decides what the combo lists:
 * m_pDeviceCombo set means capture devices, otherwise stations. The schedule is held by reference
 * and the list or combo by plain pointer, so they must outlive the dialog.
 */
#include "ScheduleDlg.h"

#include "ScheduleData.h"

#include <KorAppHelpers.h>
#include <RadioResource.h>
#include <StationList.h>

#include <iterator>

IMPLEMENT_DYNAMIC(CScheduleDlg, CRadioDialog)

BEGIN_MESSAGE_MAP(CScheduleDlg, CRadioDialog)
    ON_BN_CLICKED(IDC_SCHEDULE_OFF, &CScheduleDlg::OnModeClicked)
    ON_BN_CLICKED(IDC_SCHEDULE_QUICK, &CScheduleDlg::OnModeClicked)
    ON_BN_CLICKED(IDC_SCHEDULE_SCHEDULER, &CScheduleDlg::OnModeClicked)
END_MESSAGE_MAP()

namespace {

// In the order of the schedule's mode values 0, 1 and 2, since OnModeClicked passes the index as
// the mode.
const int kModeButtons[] = {IDC_SCHEDULE_OFF, IDC_SCHEDULE_QUICK, IDC_SCHEDULE_SCHEDULER};
const int kWindowControls[] = {IDC_SCHEDULE_STATION, IDC_SCHEDULE_START_DATE, IDC_SCHEDULE_END_DATE,
                               IDC_SCHEDULE_START_TIME, IDC_SCHEDULE_END_TIME};

// The date of one picker with the time of the other.
COleDateTime Combine(const COleDateTime& date, const COleDateTime& time)
{
    return COleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), time.GetHour(), time.GetMinute(),
                        time.GetSecond());
}

}  // namespace

CScheduleDlg::CScheduleDlg(CWnd* pParent, CScheduleData& schedule, CStationList* pStationList)
    : CRadioDialog(IDD_RADIO_SCHEDULE, pParent), m_Schedule(schedule), m_pStationList(pStationList)
{
    TakeTimes();
}

CScheduleDlg::CScheduleDlg(CWnd* pParent, CScheduleData& schedule, CComboBox* pDeviceCombo)
    : CRadioDialog(IDD_RADIO_SCHEDULE, pParent), m_Schedule(schedule), m_pDeviceCombo(pDeviceCombo)
{
    TakeTimes();
}

CScheduleDlg::~CScheduleDlg() = default;

void CScheduleDlg::TakeTimes()
{
    m_nMode = static_cast<int>(m_Schedule.m_nMode);
    // Each pair holds the same full value; Combine later takes the date from one and the time from
    // the other.
    m_StartDate = m_StartTime = m_Schedule.m_StartDateTime;
    m_EndDate = m_EndTime = m_Schedule.m_EndDateTime;
    // A new schedule starts and ends at the same moment, which OnOK would refuse in scheduler
    // mode. 23:30 becomes 00:30, and the date moves on with it.
    if (m_Schedule.m_EndDateTime == m_Schedule.m_StartDateTime)
        m_EndDate = m_EndTime = m_Schedule.m_StartDateTime + COleDateTimeSpan(0, 1, 0, 0);
    m_Duration = m_Schedule.GetDurationAsTime();
}

BOOL CScheduleDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which binds m_Combo and m_DurationPicker; before it they
    // have no window.
    CRadioDialog::OnInitDialog();
    m_DurationPicker.SetFormat("HH:mm:ss");
    SetUpLook();
    if (m_pDeviceCombo != nullptr)
        FillDevices();
    else
        FillStations();
    BindControlFactors(IDC_SCHEDULE_STATION, {}, 0, 0, 1, 0);
    BindControlFactors(IDOK, {}, 1, 1, 0, 0);
    BindControlFactors(IDCANCEL, {}, 1, 1, 0, 0);
    return TRUE;
}

void CScheduleDlg::FillStations()
{
    if (m_pStationList == nullptr)
        return;
    int selection = -1;
    for (int i = 0; i < m_pStationList->GetCount(); ++i) {
        StationEntry* entry = m_pStationList->GetAt(i);
        // The returned index is used because a sorted combo may place the text elsewhere than i.
        const int index = m_Combo.AddString(entry->m_strTitle);
        m_Combo.SetItemData(index, reinterpret_cast<DWORD_PTR>(entry));
        // Of several stations with the same address the first is chosen.
        if (selection < 0 && entry->m_strFile == m_Schedule.m_strURL)
            selection = index;
    }
    // A schedule whose station is not listed shows that it has none, rather
    // than a station the user never chose.
    if (selection < 0) {
        // The null item data is what makes OnOK clear the address and station.
        selection = m_Combo.InsertString(0, LoadModuleString(IDS_SCHEDULE_NO_STATION));
        m_Combo.SetItemData(selection, 0);
    }
    m_Combo.SetCurSel(selection);
}

void CScheduleDlg::FillDevices()
{
    SetDlgItemText(IDC_SCHEDULE_STATION_LABEL, LoadModuleString(IDS_SCHEDULE_DEVICE));
    // -1 means no device was stored yet, so the caller's current choice is offered. A stored
    // device that is gone leaves nothing selected, and OnOK then keeps the old device and name.
    int selection = m_Schedule.m_nDevice == -1 ? m_pDeviceCombo->GetCurSel() : -1;
    for (int i = 0; i < m_pDeviceCombo->GetCount(); ++i) {
        CString text;
        m_pDeviceCombo->GetLBText(i, text);
        const DWORD_PTR value = m_pDeviceCombo->GetItemData(i);
        // Both combos must keep the same order: OnOK uses the position chosen here to read from
        // m_pDeviceCombo.
        m_Combo.SetItemData(m_Combo.AddString(text), value);
        if (m_Schedule.m_nDevice != -1 && static_cast<LONG>(value) == m_Schedule.m_nDevice)
            selection = i;
    }
    m_Combo.SetCurSel(selection);
}

void CScheduleDlg::DoDataExchange(CDataExchange* pDX)
{
    CRadioDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SCHEDULE_STATION, m_Combo);
    DDX_Control(pDX, IDC_SCHEDULE_DURATION, m_DurationPicker);
    DDX_Radio(pDX, IDC_SCHEDULE_OFF, m_nMode);
    DDX_DateTimeCtrl(pDX, IDC_SCHEDULE_START_DATE, m_StartDate);
    DDX_DateTimeCtrl(pDX, IDC_SCHEDULE_START_TIME, m_StartTime);
    DDX_DateTimeCtrl(pDX, IDC_SCHEDULE_END_DATE, m_EndDate);
    DDX_DateTimeCtrl(pDX, IDC_SCHEDULE_END_TIME, m_EndTime);
    DDV_MinMaxLong(pDX, m_Schedule.m_nRecHours, 0, 999);
    DDV_MinMaxLong(pDX, m_Schedule.m_nRecMinutes, 0, 59);
    // Also runs when the dialog opens, so the controls fit the mode before the first click.
    EnableForMode(m_nMode);
    DDX_DateTimeCtrl(pDX, IDC_SCHEDULE_DURATION, m_Duration);
}

void CScheduleDlg::EnableForMode(int nMode)
{
    GetDlgItem(IDC_SCHEDULE_DURATION)->EnableWindow(nMode == CScheduleData::ModeQuickRecord);
    for (int nID : kWindowControls)
        GetDlgItem(nID)->EnableWindow(nMode == CScheduleData::ModeScheduler);
}

void CScheduleDlg::OnModeClicked()
{
    // Only the enabling follows at once; the schedule changes on OK.
    for (int mode = 0; mode < static_cast<int>(std::size(kModeButtons)); ++mode)
        if (IsDlgButtonChecked(kModeButtons[mode]))
            EnableForMode(mode);
}

void CScheduleDlg::OnOK()
{
    // UpdateData returns FALSE when an exchange or check fails; the dialog then stays open and the
    // schedule unchanged.
    if (!UpdateData(TRUE))
        return;
    const COleDateTime start = Combine(m_StartDate, m_StartTime);
    const COleDateTime end = Combine(m_EndDate, m_EndTime);
    // Equal times are refused as well. The other modes skip this check.
    if (m_nMode == CScheduleData::ModeScheduler && end <= start) {
        AfxMessageBox(IDP_SCHEDULE_END_BEFORE_START, MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_SCHEDULE_START_DATE));
        return;
    }
    m_Schedule.m_nMode = m_nMode;
    m_Schedule.m_StartDateTime = start;
    m_Schedule.m_EndDateTime = end;
    const int selection = m_Combo.GetCurSel();
    if (m_pDeviceCombo != nullptr) {
        if (selection >= 0) {
            m_Schedule.m_nDevice = static_cast<LONG>(m_pDeviceCombo->GetItemData(selection));
            m_pDeviceCombo->GetLBText(selection, m_Schedule.m_strDeviceName);
        }
    } else {
        // "No station" (or an empty list) leaves the schedule without one.
        auto* entry = selection >= 0 ? reinterpret_cast<StationEntry*>(m_Combo.GetItemData(selection)) : nullptr;
        m_Schedule.m_strURL = entry ? entry->m_strFile : CString();
        m_Schedule.m_pStation = entry;
    }
    m_Schedule.m_QuickRecordDuration.SetDateTimeSpan(0, m_Duration.GetHour(), m_Duration.GetMinute(),
                                                     m_Duration.GetSecond());
    m_Schedule.Save();
    EndDialog(IDOK);
}
