/*
 * Gives form pages a common frame without tying them to one application class. What depends on the
 * program, namely the header colours and the about and help commands, is reached through
 * IWharfPageHost, which WharfGetPageHost looks up on the application object at each use. Without a
 * host the header takes default colours and the two commands do nothing.
 */
#include "WharfFormView.h"

#include "WharfPageHost.h"
#include "WharfPageResource.h"

#include <KORVisualManager.h>
#include <KorWindowUtils.h>

#include <iterator>

namespace {

const Gdiplus::ARGB kRuleColours[4] = {0xFF818181, 0xFFA8A8A8, 0xFFC3C3C3, 0xFFE2E2E2};
// The header's colours when no application hosts the page.
const COLORREF kDefaultHeaderText = 0;
// An ARGB value, unlike the COLORREF above: the top byte FF makes it opaque, and red comes before
// green and blue.
const Gdiplus::ARGB kDefaultHeaderGradient = 0xFFFDB813;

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
    // The form view's initial update binds m_HeaderLabel through DoDataExchange, so the styling
    // has to follow it.
    CStackedFormView::OnInitialUpdate();
    IWharfPageHost* pHost = WharfGetPageHost();
    m_HeaderLabel.SetFontBold(TRUE);
    m_HeaderLabel.SetTextColor(pHost != nullptr ? pHost->GetHeaderTextColour() : kDefaultHeaderText);
    m_HeaderLabel.SetTransparent(TRUE);
    m_HeaderLabel.SetGradient(1, CKORVisualManager::ToArgb(0xFFFFFF),
                              pHost != nullptr ? pHost->GetHeaderGradientColour() : kDefaultHeaderGradient, 1);
    m_HeaderLabel.SetTextIndent(2);
    BindControlFactors(IDC_PAGE_HEADER, {}, 1, 0, 0, 0);
    KorAddChildToolTips(this, m_ToolTip);
}

BOOL CWharfFormView::PreTranslateMessage(MSG* pMsg)
{
    KorRelayToolTipEvent(pMsg, m_ToolTip, this);
    return CFormView::PreTranslateMessage(pMsg);
}

void CWharfFormView::OnSize(UINT nType, int cx, int cy)
{
    CStackedFormView::OnSize(nType, cx, cy);
    // Has to follow the base call, in which a scroll view may show its bars again.
    ShowScrollBar(SB_BOTH, FALSE);
}

bool CWharfFormView::OnDrawBackgroundTop(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect)
{
    for (int y = 0; y < static_cast<int>(std::size(kRuleColours)); ++y) {
        Gdiplus::Pen pen(Gdiplus::Color(kRuleColours[y]), 1);
        graphics.DrawLine(&pen, 0, y, rect.Width, y);
    }
    return true;
}

void CWharfFormView::OnAbout()
{
    if (IWharfPageHost* pHost = WharfGetPageHost())
        pHost->ShowPageAbout(this);
}

void CWharfFormView::OnHelp()
{
    if (IWharfPageHost* pHost = WharfGetPageHost())
        pHost->ShowHelp();
}

// The application class takes part by deriving from IWharfPageHost besides CWinApp, hence the
// dynamic_cast across the two. The result is null when it does not, or when there is no
// application object; callers must test for that and do not own the pointer.
IWharfPageHost* WharfGetPageHost()
{
    return dynamic_cast<IWharfPageHost*>(AfxGetApp());
}
