/*
 * Gives form pages a common frame: a header label, tool tips, a shaded rule along the top edge and
 * the about and help commands. A derived page passes its template to the constructor and has to
 * call this class's DoDataExchange and OnInitialUpdate from its own, because the first binds the
 * label that the second styles. Header colours, icon and help come straight from the CTonwharfApp
 * object, which must therefore exist.
 */
#include "WharfFormView.h"

#include "AboutDialogRun.h"
#include "TonwharfApp.h"
#include "res/BravikResource.h"

#include <KORVisualManager.h>
#include <KorAboutDialog.h>
#include <KorAppHelpers.h>
#include <KorWindowUtils.h>

#include <iterator>

namespace {

const Gdiplus::ARGB kRuleColours[4] = {0xFF818181, 0xFFA8A8A8, 0xFFC3C3C3, 0xFFE2E2E2};

}  // namespace

IMPLEMENT_DYNAMIC(CWharfFormView, CStackedFormView)

BEGIN_MESSAGE_MAP(CWharfFormView, CStackedFormView)
    ON_WM_SIZE()
    ON_COMMAND(IDC_PAGE_ABOUT, &CWharfFormView::OnAbout)
    ON_COMMAND(IDC_PAGE_HELP, &CWharfFormView::OnHelp)
END_MESSAGE_MAP()

CWharfFormView::CWharfFormView(UINT nIDTemplate) : CStackedFormView(nIDTemplate)
{
}

void CWharfFormView::DoDataExchange(CDataExchange* pDX)
{
    CStackedFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_HEADER, m_HeaderLabel);
}

void CWharfFormView::OnInitialUpdate()
{
    // Comes first because a form view's initial update runs the data exchange, and m_HeaderLabel
    // needs its window before it is styled.
    CStackedFormView::OnInitialUpdate();
    CTonwharfApp* pApp = TonwharfGetApp();
    m_HeaderLabel.SetFontBold(TRUE);
    m_HeaderLabel.SetTextColor(pApp->m_clrHeaderText);
    m_HeaderLabel.SetTransparent(TRUE);
    m_HeaderLabel.SetGradient(1, CKORVisualManager::ToArgb(0xFFFFFF), pApp->m_clrHeaderGradient, 1);
    m_HeaderLabel.SetTextIndent(2);
    BindControlFactors(IDC_PAGE_HEADER, {}, 1, 0, 0, 0);
    KorAddChildToolTips(this, m_ToolTip);
}

BOOL CWharfFormView::PreTranslateMessage(MSG* pMsg)
{
    // Relayed before the base class sees the message, since that may consume it.
    KorRelayToolTipEvent(pMsg, m_ToolTip, this);
    return CFormView::PreTranslateMessage(pMsg);
}

void CWharfFormView::OnSize(UINT nType, int cx, int cy)
{
    CStackedFormView::OnSize(nType, cx, cy);
    // A scroll view works out its scroll bars while handling the size, so they are hidden after
    // the base call.
    ShowScrollBar(SB_BOTH, FALSE);
}

bool CWharfFormView::OnDrawBackgroundTop(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect)
{
    // Row y takes colour y, one pixel high, from the darkest at the top to the lightest at y = 3.
    for (int y = 0; y < static_cast<int>(std::size(kRuleColours)); ++y) {
        Gdiplus::Pen pen(Gdiplus::Color(kRuleColours[y]), 1);
        graphics.DrawLine(&pen, 0, y, rect.Width, y);
    }
    return true;
}

void CWharfFormView::OnAbout()
{
    CKorAboutDialog dialog(this);
    dialog.SetLinks(LoadModuleString(IDS_MAKER_LINK), "", "");
    dialog.SetPoweredBy(LoadModuleString(IDS_MAKER_CREDIT), dialog.m_strCompany, dialog.m_bCompanyVerbatim);
    dialog.m_nLogo1 = IDB_MAKER_LOGO;
    dialog.m_hIcon = TonwharfGetApp()->m_hAppIcon;
    RunAboutDialog(dialog);
}

void CWharfFormView::OnHelp()
{
    TonwharfGetApp()->OnHelp();
}
