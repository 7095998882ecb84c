/*
 * Lays out and serves an about box from the public fields its user sets beforehand. OnInitDialog
 * does nearly all the work: it fills in texts, icons, logos and buttons, then hides the rows
 * without content and moves the remaining ones. Each move is computed from where the controls
 * stand at that moment, so the order of the steps matters. The moves lie between ReleaseDesign and
 * RecaptureDesign, and the resize factors are bound after them, to the final layout. Clicks on
 * logos and link buttons open the stored links through the shell.
 */
#include "KorAboutDialog.h"

#include "KORVisualManager.h"
#include "KorAppHelpers.h"
#include "KorWindowUtils.h"

#include <shellapi.h>

#include <iterator>

IMPLEMENT_DYNAMIC(CKorAboutDialog, CKORResizeableDialog)

BEGIN_MESSAGE_MAP(CKorAboutDialog, CKORResizeableDialog)
    ON_STN_CLICKED(IDC_KOR_ABOUT_LOGO1, &CKorAboutDialog::OnLink1)
    ON_BN_CLICKED(IDC_KOR_ABOUT_LINKBUTTON1, &CKorAboutDialog::OnLink1)
    ON_STN_CLICKED(IDC_KOR_ABOUT_LOGO2, &CKorAboutDialog::OnLink2)
    ON_BN_CLICKED(IDC_KOR_ABOUT_LINKBUTTON2, &CKorAboutDialog::OnLink2)
    ON_BN_CLICKED(IDC_KOR_ABOUT_LINKBUTTON3, &CKorAboutDialog::OnLink3)
    ON_BN_CLICKED(IDC_KOR_ABOUT_UPDATE, &CKorAboutDialog::OnCheckForUpdates)
    ON_BN_CLICKED(IDC_KOR_ABOUT_OK, &CKorAboutDialog::OnOkButton)
END_MESSAGE_MAP()

namespace {
// A logo taller than this pushes the rows below it down.
const int kLogoHeight = 50;
// The extra text's room above the notice.
const int kExtraTextHeight = 80;

// Gives the control's place in the parent's client coordinates. A hidden control still has its
// rectangle, so it can serve as an edge in HideRow; a missing one gives an empty rectangle.
CRect ChildRect(CWnd* pParent, int nID)
{
    CRect rect;
    if (CWnd* pChild = pParent->GetDlgItem(nID)) {
        pChild->GetWindowRect(rect);
        pParent->ScreenToClient(rect);
    }
    return rect;
}

void ShowItem(CWnd* pParent, int nID, bool bShow)
{
    if (CWnd* pChild = pParent->GetDlgItem(nID))
        pChild->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}
}  // namespace

CKorAboutDialog::CKorAboutDialog(CWnd* pParent) : CKORResizeableDialog(IDD_KOR_ABOUT, pParent)
{
    // The first two links have default texts. The third has none, so its row is hidden unless the
    // user sets it.
    m_strLink[0] = LoadModuleString(IDS_KOR_ABOUT_LINK1);
    m_strLink[1] = LoadModuleString(IDS_KOR_ABOUT_LINK2);
}

void CKorAboutDialog::SetLinks(LPCSTR lpszLink1, LPCSTR lpszLink2, LPCSTR lpszLink3)
{
    // A null or empty text hides the link's row.
    m_strLink[0] = lpszLink1;
    m_strLink[1] = lpszLink2;
    m_strLink[2] = lpszLink3;
}

void CKorAboutDialog::SetPoweredBy(LPCSTR lpszRights, LPCSTR lpszCompany, BOOL bCompanyVerbatim)
{
    m_strRights = lpszRights;
    m_strCompany = lpszCompany;
    m_bCompanyVerbatim = bCompanyVerbatim;
}

void CKorAboutDialog::SetProductVersion(LPCSTR lpszVersion)
{
    m_strVersion = lpszVersion;
}

void CKorAboutDialog::DoDataExchange(CDataExchange* pDX)
{
    CKORResizeableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KOR_ABOUT_LOGO1, m_logo1);
    DDX_Control(pDX, IDC_KOR_ABOUT_LOGO2, m_logo2);
    DDX_Control(pDX, IDC_KOR_ABOUT_LINKBUTTON1, m_linkButtons[0]);
    DDX_Control(pDX, IDC_KOR_ABOUT_LINKBUTTON2, m_linkButtons[1]);
    DDX_Control(pDX, IDC_KOR_ABOUT_LINKBUTTON3, m_linkButtons[2]);
    DDX_Control(pDX, IDC_KOR_ABOUT_OK, m_okButton);
    DDX_Control(pDX, IDC_KOR_ABOUT_UPDATE, m_updateButton);
}

void CKorAboutDialog::HideRow(std::initializer_list<int> rowIds, int nAboveId, int nBelowId)
{
    for (int nID : rowIds)
        ShowItem(this, nID, false);
    const int nBelowTop = ChildRect(this, nBelowId).top;
    const int nGap = nBelowTop - ChildRect(this, nAboveId).bottom;
    // Controls that touch or overlap leave no space to remove, and nothing moves.
    if (nGap > 0)
        KorShiftChildWindows(this, -nGap, nBelowTop - 1, TRUE);
}

void CKorAboutDialog::SetUpButtons()
{
    for (size_t i = 0; i < std::size(m_linkButtons); ++i) {
        // The link itself is the button's caption, so the text the user reads is the target that
        // opens.
        m_linkButtons[i].SetWindowText(m_strLink[i]);
        m_linkButtons[i].SetTextColors(m_clrLinkNormal, m_clrLinkHot, m_clrLinkPressed);
    }
    // Plain buttons win over a skin of the dialog's own, and that wins over the visual manager's
    // skin.
    for (CKORSkinButton* pButton : {&m_okButton, &m_updateButton}) {
        if (m_bPlainButtons)
            pButton->SetTextColors(m_clrLinkNormal, m_clrLinkHot, m_clrLinkPressed);
        else if (m_nButtonSkinId != 0)
            pButton->LoadSkin(0, m_nButtonSkinId, 1);
        else
            pButton->LoadSkin(0, CKORVisualManager::GetInstance()->GetButtonSkinId(), 7);
    }
}

void CKorAboutDialog::SetUpLogo(CKORStaticBmp& logo, int nLogo, UINT nDefault, bool bGrow)
{
    if (nLogo == -1) {
        logo.ShowWindow(SW_HIDE);
        return;
    }
    logo.m_bNaturalSize = true;
    logo.m_bTransparent = true;
    logo.m_clrTransparent = RGB(255, 0, 255);
    logo.m_bSized = false;
    logo.m_bFitted = false;
    // Without a loaded bitmap there is no height to measure, and a logo that may not grow leaves
    // the rows where they are.
    if (FAILED(logo.LoadBitmap(nLogo != 0 ? static_cast<UINT>(nLogo) : nDefault)) || !bGrow)
        return;
    BITMAP info = {};
    logo.GetBitmap().GetBitmap(&info);
    // A logo 80 high moves what lies below by 30, counted from 50 under the logo's top. One of 50
    // or less moves nothing.
    if (info.bmHeight > kLogoHeight) {
        CRect rect = ChildRect(this, logo.GetDlgCtrlID());
        KorShiftChildWindows(this, info.bmHeight - kLogoHeight, rect.top + kLogoHeight, TRUE);
    }
}

void CKorAboutDialog::AddExtraText()
{
    CWnd* pNotice = GetDlgItem(IDC_KOR_ABOUT_NOTICE);
    if (pNotice == nullptr)
        return;
    CString notice;
    pNotice->GetWindowText(notice);
    pNotice->SetWindowText(m_strExtraText + "\n\n" + notice);
    // Measured before the shift, because SetWindowPos below needs the old top. A notice at 100
    // with height 60 stays at 100 and becomes 140 high, filling the 80 opened under it.
    CRect rect = ChildRect(this, IDC_KOR_ABOUT_NOTICE);
    KorShiftChildWindows(this, kExtraTextHeight, rect.top, TRUE);
    pNotice->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height() + kExtraTextHeight,
                          SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CKorAboutDialog::OnInitDialog()
{
    CKORResizeableDialog::OnInitDialog();
    // The rows below move and the dialog grows and shrinks with them.
    ReleaseDesign();
    // Noted before the empty links are replaced by their defaults further down; tested after that,
    // the first two rows would hardly ever count as empty.
    const bool bHideRow[3] = {m_strLink[0].IsEmpty() != FALSE, m_strLink[1].IsEmpty() != FALSE,
                              m_strLink[2].IsEmpty() != FALSE};
    if (!m_strTitle.IsEmpty())
        SetWindowText(m_strTitle);
    const bool bManagerCaption = CKORVisualManager::GetInstance()->m_nCaptionImages[KOR_CAPTION_DIALOG][0] != 0;
    // Either the user's flag or a caption image in the visual manager is enough.
    if (m_bBitmapCaption || bManagerCaption)
        EnableBitmapCaption(FALSE, FALSE, FALSE, TRUE, 1);
    if (m_hIcon != nullptr) {
        SetIcon(m_hIcon, TRUE);
        SetIcon(m_hIcon, FALSE);
    }

    // Comes before SetUpButtons, which copies the links into the captions. The third link has no
    // default and may stay empty.
    for (int i = 0; i < 2; ++i)
        if (m_strLink[i].IsEmpty())
            m_strLink[i] = LoadModuleString(i == 0 ? IDS_KOR_ABOUT_LINK1 : IDS_KOR_ABOUT_LINK2);
    SetUpButtons();
    // The logos come before the rows are hidden, as the first one may push the rows down and
    // HideRow has to measure the result.
    SetUpLogo(m_logo1, m_nLogo1, IDB_KOR_ABOUT_LOGO1, true);
    SetUpLogo(m_logo2, m_nLogo2, IDB_KOR_ABOUT_LOGO2, false);

    SetDlgItemText(IDC_KOR_ABOUT_RIGHTS, m_strRights);
    ShowItem(this, IDC_KOR_ABOUT_RIGHTS, !m_strRights.IsEmpty());

    if (bHideRow[0])
        HideRow({IDC_KOR_ABOUT_LOGO1, IDC_KOR_ABOUT_RIGHTS, IDC_KOR_ABOUT_LINKBUTTON1}, IDC_KOR_ABOUT_VERSION_LABEL,
                IDC_KOR_ABOUT_LOGO2);
    // The "developed by" line belongs to this row and goes with it, so the company text matters
    // only while the second link is shown.
    if (bHideRow[1]) {
        HideRow({IDC_KOR_ABOUT_LOGO2, IDC_KOR_ABOUT_LINKBUTTON2, IDC_KOR_ABOUT_DEVELOPED_BY}, IDC_KOR_ABOUT_NOTICE,
                IDC_KOR_ABOUT_INFO_LABEL);
    } else if (m_strCompany.IsEmpty()) {
        ShowItem(this, IDC_KOR_ABOUT_DEVELOPED_BY, false);
    } else {
        CString line;
        // The control's own text is the format otherwise, and has to hold one string placeholder:
        // "By %s" with the company "X" gives "By X".
        if (m_bCompanyVerbatim) {
            line = m_strCompany;
        } else {
            CString format;
            GetDlgItemText(IDC_KOR_ABOUT_DEVELOPED_BY, format);
            line.Format(format, static_cast<LPCSTR>(m_strCompany));
        }
        SetDlgItemText(IDC_KOR_ABOUT_DEVELOPED_BY, line);
    }
    if (bHideRow[2])
        HideRow({IDC_KOR_ABOUT_INFO_LABEL, IDC_KOR_ABOUT_LINKBUTTON3}, IDC_KOR_ABOUT_DEVELOPED_BY, IDC_KOR_ABOUT_OK);

    // Only the two controls are hidden here; their space stays, and the label still serves as the
    // upper edge for the first row.
    if (m_strVersion.IsEmpty()) {
        ShowItem(this, IDC_KOR_ABOUT_VERSION_LABEL, false);
        ShowItem(this, IDC_KOR_ABOUT_VERSION, false);
    } else {
        SetDlgItemText(IDC_KOR_ABOUT_VERSION, m_strVersion);
    }
    // Comes after the rows are closed up, so that the room for the text is opened in the final
    // arrangement.
    if (!m_strExtraText.IsEmpty())
        AddExtraText();
    ShowItem(this, IDC_KOR_ABOUT_UPDATE, !m_strUpdateCommand.IsEmpty());

    // Takes the positions reached so far as the new starting layout. The factors below then apply
    // to these and not to the template's.
    RecaptureDesign();
    BindControlFactors(IDC_KOR_ABOUT_UPDATE, {}, 1, 0, 0, 0);
    for (int nID : {IDC_KOR_ABOUT_NOTICE, IDC_KOR_ABOUT_DEVELOPED_BY, IDC_KOR_ABOUT_INFO_LABEL})
        BindControlFactors(nID, {}, 0, 0, 1, 0);
    // The button follows the lower right corner and keeps its size.
    BindControlFactors(IDC_KOR_ABOUT_OK, {}, 1, 1, 0, 0);
    Invalidate();
    return TRUE;
}

void CKorAboutDialog::OpenLink(const CString& link)
{
    // An empty link does nothing instead of being handed to the shell.
    if (!link.IsEmpty())
        ::ShellExecuteA(m_hWnd, "open", link, nullptr, nullptr, SW_SHOWNORMAL);
}

void CKorAboutDialog::OnLink1()
{
    OpenLink(m_strLink[0]);
}

void CKorAboutDialog::OnLink2()
{
    OpenLink(m_strLink[1]);
}

void CKorAboutDialog::OnLink3()
{
    OpenLink(m_strLink[2]);
}

void CKorAboutDialog::OnCheckForUpdates()
{
    if (!m_strUpdateCommand.IsEmpty())
        ::ShellExecuteA(m_hWnd, "open", m_strUpdateCommand,
                        m_strUpdateParameters.IsEmpty() ? nullptr : static_cast<LPCSTR>(m_strUpdateParameters), nullptr,
                        SW_SHOWNORMAL);
}

void CKorAboutDialog::OnOkButton()
{
    // The button has its own id, not IDOK, so the dialog's standard OK handling does not see its
    // click.
    EndDialog(IDOK);
}
