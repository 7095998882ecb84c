/*
 * Builds the about page from string and bitmap resources and opens its links. OnInitialUpdate lets
 * ArrangeVariant set the texts, hide what the chosen layout leaves out and load the pictures, then
 * sets colours and asks for the deferred set-up, in which the label images are loaded. Clicks on
 * link buttons and on pictures meet in OpenLinkOf. It takes the text shown on a link button as the
 * address, so changing that text also changes where the click leads.
 */
#include "AboutForm.h"

#include "SectionLabel.h"
#include "ShellLauncher.h"
#include "TonwharfApp.h"
#include "res/BravikResource.h"

#include <KORVisualManager.h>
#include <KorAppHelpers.h>
#include <KorWindowUtils.h>

namespace {

// The page's links come from its resources; only web and mail addresses are opened.
bool IsOpenableAddress(const CString& strAddress)
{
    for (LPCSTR lpszScheme : {"http://", "https://", "mailto:"}) {
        const int nLength = lstrlenA(lpszScheme);
        if (strAddress.Left(nLength).CompareNoCase(lpszScheme) == 0)
            return strAddress.GetLength() > nLength;
    }
    // An empty text ends here as well, since it equals none of the prefixes.
    return false;
}

// Magenta is the colour that both pictures are told to treat as transparent, so it can't be used
// as a visible colour in their bitmaps.
const COLORREF kPictureKey = RGB(255, 0, 255);

}  // namespace

IMPLEMENT_DYNCREATE(CAboutForm, CWharfFormView)

BEGIN_MESSAGE_MAP(CAboutForm, CWharfFormView)
    ON_WM_SHOWWINDOW()
    ON_COMMAND_RANGE(IDC_ABOUT_INFO_LINK, IDC_ABOUT_CREDIT_LINK, &CAboutForm::OnLink)
    ON_STN_CLICKED(IDC_ABOUT_CREDIT_PICTURE, &CAboutForm::OnCreditPictureClicked)
    ON_STN_CLICKED(IDC_ABOUT_MAKER_PICTURE, &CAboutForm::OnMakerPictureClicked)
END_MESSAGE_MAP()

CAboutForm::CAboutForm() : CWharfFormView(IDD_ABOUT_FORM)
{
}

void CAboutForm::DoDataExchange(CDataExchange* pDX)
{
    CWharfFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABOUT_INFO_LINK, m_InfoLink);
    DDX_Control(pDX, IDC_ABOUT_MAKER_LINK, m_MakerLink);
    DDX_Control(pDX, IDC_ABOUT_CREDIT_LINK, m_CreditLink);
    DDX_Control(pDX, IDC_ABOUT_CREDIT_PICTURE, m_CreditPicture);
    DDX_Control(pDX, IDC_ABOUT_MAKER_PICTURE, m_MakerPicture);
    DDX_Control(pDX, IDC_ABOUT_SUPPORT_HEADING, m_SupportHeading);
    DDX_Control(pDX, IDC_ABOUT_PRODUCT_HEADING, m_ProductHeading);
    DDX_Control(pDX, IDC_ABOUT_HOTLINE, m_Hotline);
    DDX_Control(pDX, IDC_ABOUT_EMAIL, m_Email);
    DDX_Control(pDX, IDC_ABOUT_HOURS, m_Hours);
    DDX_Control(pDX, IDC_ABOUT_VERSION_LABEL, m_VersionLabel);
}

void CAboutForm::OnInitialUpdate()
{
    CWharfFormView::OnInitialUpdate();
    CTonwharfApp* pApp = TonwharfGetApp();
    m_HeaderLabel.SetText(LoadModuleString(ID_TASK_ABOUT));
    // The link, label and picture members must be attached to their windows by DoDataExchange
    // before this point, because ArrangeVariant already sets texts through them.
    ArrangeVariant(pApp->m_nAboutInfo);

    for (CKORSkinButton* pLink : {&m_InfoLink, &m_MakerLink, &m_CreditLink})
        pLink->SetTextColors(pApp->m_clrButtonText, pApp->m_clrAccent, 0xFFFFFF);
    for (CKORStaticBmp* pPicture : {&m_CreditPicture, &m_MakerPicture}) {
        pPicture->m_bNaturalSize = true;
        pPicture->m_bTransparent = true;
        pPicture->m_clrTransparent = kPictureKey;
    }

    StyleSectionLabel(m_SupportHeading);
    StyleSectionLabel(m_ProductHeading);
    for (CKORLabel* pLabel : {&m_Hotline, &m_Email, &m_VersionLabel}) {
        pLabel->SetTransparent(TRUE);
        pLabel->SetTextColor(pApp->m_clrLabelText);
        pLabel->SetTextIndent(2);
    }
    // Set apart from the loop above because this label gets no text indent.
    m_Hours.SetTransparent(TRUE);
    m_Hours.SetTextColor(pApp->m_clrLabelText);

    for (UINT nID : {IDC_ABOUT_NOTICE, IDC_ABOUT_MAKER_CREDIT, IDC_ABOUT_MORE_INFO, IDC_ABOUT_SUPPORT_HEADING,
                     IDC_ABOUT_PRODUCT_HEADING})
        BindControlStretchX(static_cast<int>(nID));
    ScheduleDeferredSetUp();
}

void CAboutForm::OnDeferredSetUp()
{
    m_Hotline.SetImage(IDP_ABOUT_HOTLINE);
    m_Email.SetImage(IDP_ABOUT_EMAIL);
    m_VersionLabel.SetImage(IDP_ABOUT_VERSION);
}

// Works mostly by hiding controls, starting from the state the dialog template gives them. The
// support block, once hidden, is not shown again here, so the method fits one call per page and
// not a later switch between layouts.
void CAboutForm::ArrangeVariant(int nVariant)
{
    auto show = [this](UINT nID, bool bShow) { GetDlgItem(nID)->ShowWindow(bShow ? SW_SHOW : SW_HIDE); };

    // These texts go in before the layout is chosen below; the credit link's text is also the
    // address that OpenLinkOf will read.
    if (nVariant == 2) {
        m_CreditLink.SetWindowText(LoadModuleString(IDS_ABOUT_SUPPORT_LINK));
        SetDlgItemText(IDC_ABOUT_CREDIT, LoadModuleString(IDS_MAKER_CREDIT));
    }
    const CString strInfoLink = LoadModuleString(IDS_ABOUT_INFO_LINK);
    m_InfoLink.SetWindowText(strInfoLink);
    if (strInfoLink.IsEmpty()) {
        show(IDC_ABOUT_INFO_LINK, false);
        show(IDC_ABOUT_MORE_INFO, false);
    }

    // Layout 1 keeps the support block and drops the maker's controls and the info link; every
    // other number drops the support block instead.
    if (nVariant == 1) {
        for (UINT nID : {IDC_ABOUT_MAKER_CREDIT, IDC_ABOUT_MORE_INFO, IDC_ABOUT_MAKER_PICTURE, IDC_ABOUT_MAKER_LINK,
                         IDC_ABOUT_INFO_LINK})
            show(nID, false);
        // The product block closes up to the support block, 10 pixels below it.
        CRect hours, product;
        GetDlgItem(IDC_ABOUT_HOURS)->GetWindowRect(hours);
        GetDlgItem(IDC_ABOUT_PRODUCT_HEADING)->GetWindowRect(product);
        // The shift would come out the same in screen coordinates, but hours.bottom is also passed
        // by itself, as a position within this page.
        ScreenToClient(hours);
        ScreenToClient(product);
        // With hours.bottom at 200 and product.top at 320, the shift is 200 - 320 + 10 = -110,
        // which takes the heading from 320 to 210.
        KorShiftChildWindows(this, hours.bottom - product.top + 10, hours.bottom, FALSE);
    } else {
        for (UINT nID : {IDC_ABOUT_SUPPORT_HEADING, IDC_ABOUT_HOTLINE, IDC_ABOUT_EMAIL, IDC_ABOUT_HOURS})
            show(nID, false);
    }

    // Layout 2 swaps the two bitmaps and leaves only the credit picture visible. Coming last, its
    // show calls win over the hiding done above for an empty info link.
    if (nVariant == 2) {
        m_CreditPicture.LoadBitmap(IDB_ABOUT_PICTURE);
        m_MakerPicture.LoadBitmap(IDB_CODEC_LOGO);
        show(IDC_ABOUT_MAKER_CREDIT, false);
        show(IDC_ABOUT_MORE_INFO, true);
        show(IDC_ABOUT_MAKER_PICTURE, false);
        show(IDC_ABOUT_MAKER_LINK, false);
        show(IDC_ABOUT_INFO_LINK, true);
    } else {
        m_CreditPicture.LoadBitmap(IDB_CODEC_LOGO);
        m_MakerPicture.LoadBitmap(IDB_ABOUT_PICTURE);
    }
}

void CAboutForm::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CWharfFormView::OnShowWindow(bShow, nStatus);
    // Set at each showing and not once in OnInitialUpdate, so a version text that changed in the
    // meantime appears the next time the page is shown.
    if (bShow)
        SetDlgItemText(IDC_ABOUT_VERSION, TonwharfGetApp()->m_strVersionNo);
}

// The message map sends a whole range of command IDs here; a button's command ID is its control
// ID, so it can be used directly to read the button's text.
void CAboutForm::OnLink(UINT nID)
{
    OpenLinkOf(nID);
}

// A picture holds no address of its own and borrows that of the link button it belongs to.
void CAboutForm::OnCreditPictureClicked()
{
    OpenLinkOf(IDC_ABOUT_CREDIT_LINK);
}

void CAboutForm::OnMakerPictureClicked()
{
    OpenLinkOf(IDC_ABOUT_MAKER_LINK);
}

// Text without one of the accepted schemes is ignored without a message.
void CAboutForm::OpenLinkOf(UINT nButtonId)
{
    CString strAddress;
    GetDlgItemText(nButtonId, strAddress);
    if (IsOpenableAddress(strAddress))
        GetShellLauncher().Open(AfxGetMainWnd()->GetSafeHwnd(), strAddress, nullptr, nullptr, SW_SHOWNORMAL);
}
