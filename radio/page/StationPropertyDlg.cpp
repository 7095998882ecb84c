/*
 * Edits one station's settings on copies: the constructor takes them from the entry, the data
 * exchange moves them between members and controls, and OnOK writes them back, so cancelling
 * leaves the entry as it was. The entry is held by reference and must outlive the dialog. Several
 * values look different on screen, and the conversions made while opening are undone in OnOK, so
 * both sides must change together.
 */
#include "StationPropertyDlg.h"

#include <KORPhyDriveCombo.h>
#include <KorAppHelpers.h>
#include <RadioResource.h>
#include <StationEntry.h>
#include <StationInfo.h>

#include <stdlib.h>

IMPLEMENT_DYNAMIC(CStationPropertyDlg, CRadioDialog)

BEGIN_MESSAGE_MAP(CStationPropertyDlg, CRadioDialog)
    ON_BN_CLICKED(IDC_PROPERTIES_SPLIT_NONE, &CStationPropertyDlg::OnSplitModeClicked)
    ON_BN_CLICKED(IDC_PROPERTIES_SPLIT_TIME, &CStationPropertyDlg::OnSplitModeClicked)
    ON_BN_CLICKED(IDC_PROPERTIES_SPLIT_SIZE, &CStationPropertyDlg::OnSplitModeClicked)
    ON_BN_CLICKED(IDC_PROPERTIES_SPLIT_TRACK, &CStationPropertyDlg::OnSplitModeClicked)
END_MESSAGE_MAP()

namespace {

const int kTrackControls[] = {IDC_PROPERTIES_OFFSET, IDC_PROPERTIES_BEFORE_AFTER, IDC_PROPERTIES_OVERLAP,
                              IDC_PROPERTIES_IGNORE};

// Windows Media streams carry no track information.
bool IsWindowsMediaUrl(const CString& url)
{
    // The test runs on a lowered copy, so Live.WMA matches too; the scheme may stand anywhere, the
    // extension only at the end.
    CString lower(url);
    lower.MakeLower();
    return lower.Find("mms://") >= 0 || (lower.GetLength() >= 4 && lower.Right(4) == ".wma");
}

}  // namespace

CStationPropertyDlg::CStationPropertyDlg(CWnd* pParent, StationEntry& entry)
    : CRadioDialog(IDD_RADIO_STATION_PROPERTIES, pParent),
      m_Entry(entry),
      m_strURL(entry.m_strFile),
      m_strName(entry.m_strTitle),
      m_nOffset(static_cast<UINT>(labs(entry.m_nOffset))),
      m_nOverlap(static_cast<int>(entry.m_nOverlap)),
      m_strIgnoreList(entry.m_strBlackList),
      m_nSplitMode(static_cast<int>(entry.m_nSplitMode)),
      m_nSplitValue(entry.m_nSplitSize),
      m_SplitTime(1899, 12, 30, 0, 0, 0)
{
    m_strIgnoreList.Replace("|", "\r\n");
    // The OLE zero date carries the split length as a time of day: 3725 seconds becomes 01:02:05,
    // and OnOK turns it back into 3600 + 120 + 5.
    if (m_nSplitMode == SplitByTime)
        m_SplitTime += COleDateTimeSpan(0, 0, 0, static_cast<int>(m_nSplitValue));
    else if (m_nSplitMode == SplitBySize)
        m_nSplitSizeKB = m_nSplitValue;
}

CStationPropertyDlg::~CStationPropertyDlg() = default;

BOOL CStationPropertyDlg::OnInitDialog()
{
    CRadioDialog::OnInitDialog();
    SetUpLook();
    RadioSetUpHeading(m_StationHeading, IDP_PROPERTIES_STATION_HEADING);
    RadioSetUpHeading(m_SplitHeading, IDP_PROPERTIES_SPLIT_HEADING);
    m_TimePicker.SetFormat("HH:mm:ss");
    // The edit field holds only the size of the offset, this box its sign: -5 shows as 5 with
    // index 1. OnOK reads index 0 as positive, so the two strings must keep their order.
    m_BeforeAfter.AddString(LoadModuleString(IDS_PROPERTIES_BEFORE));
    m_BeforeAfter.AddString(LoadModuleString(IDS_PROPERTIES_AFTER));
    m_BeforeAfter.SetCurSel(m_Entry.m_nOffset >= 1 ? 0 : 1);

    BindControlFactors(IDC_PROPERTIES_NAME, {}, 0, 0, 1, 0);
    BindControlFactors(IDC_PROPERTIES_URL, {}, 0, 0, 1, 0);
    BindControlFactors(IDC_PROPERTIES_OFFSET_UNIT, {}, 0.3, 0, 0, 0);
    BindControlFactors(IDC_PROPERTIES_OVERLAP_UNIT, {}, 0.3, 0, 0, 0);
    BindControlFactors(IDC_PROPERTIES_BEFORE_AFTER, {}, 0.6, 0, 0, 0);
    BindControlFactors(IDC_PROPERTIES_OFFSET_TAIL, {}, 0.9, 0, 0, 0);
    BindControlFactors(IDOK, {}, 1, 1, 0, 0);
    BindControlFactors(IDCANCEL, {}, 1, 1, 0, 0);
    return TRUE;
}

void CStationPropertyDlg::DoDataExchange(CDataExchange* pDX)
{
    CRadioDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROPERTIES_STATION_HEADING, m_StationHeading);
    DDX_Control(pDX, IDC_PROPERTIES_SPLIT_HEADING, m_SplitHeading);
    DDX_Control(pDX, IDC_PROPERTIES_SPLIT_SIZES, m_SizesCombo);
    DDX_Control(pDX, IDC_PROPERTIES_BEFORE_AFTER, m_BeforeAfter);
    DDX_Control(pDX, IDC_PROPERTIES_SPLIT_TIME_PICKER, m_TimePicker);
    // The combo works in bytes, the member in KB: 700 is passed as 716800 and divided back to 700.
    // This must follow DDX_Control, which attaches the combo on the first pass.
    if (pDX->m_bSaveAndValidate)
        m_nSplitSizeKB = m_SizesCombo.GetSelectedSize() / 1024;
    else
        m_SizesCombo.FillSizes(IDS_PROPERTIES_SPLIT_SIZES, m_nSplitSizeKB * 1024);
    DDX_Text(pDX, IDC_PROPERTIES_NAME, m_strName);
    DDX_Text(pDX, IDC_PROPERTIES_URL, m_strURL);
    // The value is the button's place in its group, counted from 0, so the button order has to
    // agree with the SplitBy values.
    DDX_Radio(pDX, IDC_PROPERTIES_SPLIT_NONE, m_nSplitMode);
    DDX_DateTimeCtrl(pDX, IDC_PROPERTIES_SPLIT_TIME_PICKER, m_SplitTime);
    DDX_Text(pDX, IDC_PROPERTIES_OFFSET, m_nOffset);
    // Belongs directly after its DDX_Text, so that a refused value such as 301 puts the focus back
    // in that field.
    DDV_MinMaxUInt(pDX, m_nOffset, 0, 300);
    DDX_Text(pDX, IDC_PROPERTIES_OVERLAP, m_nOverlap);
    DDV_MinMaxInt(pDX, m_nOverlap, 0, 300);
    DDX_Text(pDX, IDC_PROPERTIES_IGNORE, m_strIgnoreList);
    EnableControls(pDX);
}

void CStationPropertyDlg::EnableControls(CDataExchange* pDX)
{
    KorEnableDlgItem(pDX, IDC_PROPERTIES_SPLIT_SIZES, m_nSplitMode == SplitBySize);
    KorEnableDlgItem(pDX, IDC_PROPERTIES_SPLIT_TIME_PICKER, m_nSplitMode == SplitByTime);
    KorEnableDlgItem(pDX, IDC_PROPERTIES_SPLIT_TIME_HINT, m_nSplitMode == SplitByTime);
    const bool bWindowsMedia = IsWindowsMediaUrl(m_strURL);
    KorEnableDlgItem(pDX, IDC_PROPERTIES_SPLIT_TRACK, !bWindowsMedia);
    for (int nID : kTrackControls)
        KorEnableDlgItem(pDX, nID, m_nSplitMode == SplitByTrack && !bWindowsMedia);
}

void CStationPropertyDlg::OnSplitModeClicked()
{
    // The exchange ends in EnableControls, which adapts the controls to the clicked mode; the
    // entry is not touched.
    UpdateData(TRUE);
}

void CStationPropertyDlg::OnOK()
{
    // A refused value keeps the dialog open with the entry unchanged.
    if (!UpdateData(TRUE))
        return;
    m_Entry.m_strTitle = m_strName;
    m_Entry.m_strFile = m_strURL;
    m_Entry.m_nOverlap = m_nOverlap;
    const LONG offset = static_cast<LONG>(m_nOffset);
    m_Entry.m_nOffset = m_BeforeAfter.GetCurSel() == 0 ? offset : -offset;
    // In the other modes m_nSplitValue still holds what the entry had, and that is written back.
    if (m_nSplitMode == SplitByTime)
        m_nSplitValue = m_SplitTime.GetHour() * 3600 + m_SplitTime.GetMinute() * 60 + m_SplitTime.GetSecond();
    else if (m_nSplitMode == SplitBySize)
        m_nSplitValue = static_cast<LONG>(m_nSplitSizeKB);
    m_Entry.m_nSplitSize = m_nSplitValue;
    m_Entry.m_nSplitMode = m_nSplitMode;
    CString blackList(m_strIgnoreList);
    blackList.Replace("\r\n", "|");
    m_Entry.m_strBlackList = blackList;
    // The running state, when there is one, gets the signed offset, so this follows the conversion
    // above.
    if (StationInfo* info = m_Entry.GetInfo())
        info->TakeEditedValues(m_strName, m_strURL, m_Entry.m_nOffset, m_Entry.m_nOverlap);
    EndDialog(IDOK);
}
