/*
 * Asks for one station address: the data exchange moves the text and the check box between the
 * controls and the members that the caller reads after OK.
 */
#include "AddStationDlg.h"

IMPLEMENT_DYNAMIC(CAddStationDlg, CRadioDialog)

CAddStationDlg::CAddStationDlg(CWnd* pParent) : CRadioDialog(IDD, pParent)
{
}

void CAddStationDlg::DoDataExchange(CDataExchange* pDX)
{
    CRadioDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1173, m_strUrl);
    DDX_Check(pDX, 1174, m_bGetInfo);
}

BOOL CAddStationDlg::OnInitDialog()
{
    CRadioDialog::OnInitDialog();
    SetUpLook();
    BindControlFactors(1173, {}, 0, 0, 1, 0);
    BindControlFactors(IDOK, {}, 1, 1, 0, 0);
    BindControlFactors(IDCANCEL, {}, 1, 1, 0, 0);
    return TRUE;
}
