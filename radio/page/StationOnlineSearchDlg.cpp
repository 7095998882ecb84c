/*
 * Fills a dialog with a browser control and a link button whose text comes from the string
 * resources. OnInitDialog gives the browser its database address before creating it, then opens
 * m_strStartUrl or, when that is empty, the portal page from the resources. A caller's own address
 * must therefore be set before the dialog is shown.
 */
#include "StationOnlineSearchDlg.h"

#include "RadioDialogLook.h"

#include <KorAppHelpers.h>
#include <KorWindowUtils.h>

#include <shellapi.h>

IMPLEMENT_DYNAMIC(CStationOnlineSearchDlg, CKORResizeableDialog)

BEGIN_MESSAGE_MAP(CStationOnlineSearchDlg, CKORResizeableDialog)
    ON_BN_CLICKED(IDC_LINK, &CStationOnlineSearchDlg::OnLink)
END_MESSAGE_MAP()

namespace {

const UINT IDS_STATION_PORTAL_PAGE = 2359;
const UINT IDS_PRODUCT_LINK = 2391;

}  // namespace

CStationOnlineSearchDlg::CStationOnlineSearchDlg(CWnd* pParent) : CKORResizeableDialog(IDD, pParent)
{
}

void CStationOnlineSearchDlg::DoDataExchange(CDataExchange* pDX)
{
    CKORResizeableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LINK, m_Link);
    DDX_Control(pDX, IDOK, m_OK);
    DDX_Control(pDX, IDCANCEL, m_Close);
}

BOOL CStationOnlineSearchDlg::OnInitDialog()
{
    CKORResizeableDialog::OnInitDialog();
    ApplyRadioDialogLook(*this, {&m_OK, &m_Close});
    const CString link = LoadModuleString(IDS_PRODUCT_LINK);
    m_Link.SetWindowText(link);
    // An empty resource string hides the button, so there is nothing to click when OnLink would
    // have no address.
    m_Link.ShowWindow(link.IsEmpty() ? SW_HIDE : SW_SHOW);
    m_Link.SetTextColors(0xFFFFFF, 0xFFFFFF, 0xFFFFFF);

    m_Browser.m_strDatabase = GetOnlineDatabaseUrl();
    if (m_Browser.CreateFromPlaceholder(this))
        m_Browser.Navigate2(GetStartAddress());
    BindControlFactors(COpenLinkHtmlCtrl::IDC_PLACEHOLDER, {}, 0, 0, 1, 1);
    BindControlFactors(IDOK, {}, 1, 1, 0, 0);
    BindControlFactors(IDCANCEL, {}, 1, 1, 0, 0);
    BindControlFactors(IDC_LINK, {}, 0, 1, 0, 0);
    KorAddChildToolTips(this, m_ToolTip);
    return TRUE;
}

CString CStationOnlineSearchDlg::GetStartAddress() const
{
    return m_strStartUrl.IsEmpty() ? LoadModuleString(IDS_STATION_PORTAL_PAGE) : m_strStartUrl;
}

BOOL CStationOnlineSearchDlg::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip has to see the message before the base class, which may consume it.
    KorRelayToolTipEvent(pMsg, m_ToolTip, this);
    return CKORResizeableDialog::PreTranslateMessage(pMsg);
}

void CStationOnlineSearchDlg::OnOK()
{
    // DoDataExchange only attaches controls here, so there is nothing to read back before closing.
    EndDialog(IDOK);
}

void CStationOnlineSearchDlg::OnLink()
{
    CString link;
    m_Link.GetWindowText(link);
    ShellExecuteA(GetSafeHwnd(), "open", link, nullptr, nullptr, SW_SHOWNORMAL);
}
