#include "AddStationDlg.h"

#include "RadioDialogLook.h"

IMPLEMENT_DYNAMIC(CAddStationDlg, CKORResizeableDialog)

CAddStationDlg::CAddStationDlg(CWnd* pParent) : CKORResizeableDialog(IDD, pParent)
{
}

void CAddStationDlg::DoDataExchange(CDataExchange* pDX)
{
    CKORResizeableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_OK);
    DDX_Control(pDX, IDCANCEL, m_Cancel);
    DDX_Text(pDX, 1173, m_strUrl);
    DDX_Check(pDX, 1174, m_bGetInfo);
}

BOOL CAddStationDlg::OnInitDialog()
{
    CKORResizeableDialog::OnInitDialog();
    ApplyRadioDialogLook(*this, {&m_OK, &m_Cancel});
    BindControlFactors(1173, {}, 0, 0, 1, 0);
    BindControlFactors(IDOK, {}, 1, 1, 0, 0);
    BindControlFactors(IDCANCEL, {}, 1, 1, 0, 0);
    return TRUE;
}

bool CAddStationDlg::OnDrawBackgroundTop(Gdiplus::Graphics&, const Gdiplus::Rect&)
{
    return false;
}
