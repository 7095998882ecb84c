#include "RadioDialog.h"

#include <KORVisualManager.h>
#include <KorProgramIcons.h>
#include <WharfPageHost.h>

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CRadioDialog, CKORResizeableDialog)

namespace {

const COLORREF kHeadingText = 0;
const Gdiplus::ARGB kHeadingGradient = 0xFFFDB813;

}  // namespace

CRadioDialog::CRadioDialog(UINT nIDTemplate, CWnd* pParent) : CKORResizeableDialog(nIDTemplate, pParent)
{
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&classes);
}

bool CRadioDialog::OnDrawBackgroundTop(Gdiplus::Graphics&, const Gdiplus::Rect&)
{
    return true;
}

void CRadioDialog::DoDataExchange(CDataExchange* pDX)
{
    CKORResizeableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_OK);
    DDX_Control(pDX, IDCANCEL, m_Cancel);
}

void CRadioDialog::SetUpLook()
{
    if (HICON hBig = CKorProgramIcons::GetFileIcon(false))
        SetIcon(hBig, TRUE);
    if (HICON hSmall = CKorProgramIcons::GetFileIcon(true))
        SetIcon(hSmall, FALSE);
    CKORVisualManager* pManager = CKORVisualManager::GetInstance();
    if (pManager->GetCaptionParameters(KOR_CAPTION_DIALOG).images[KOR_CAPTION_LEFT] != 0) {
        CString title;
        GetWindowText(title);
        EnableBitmapCaption(FALSE, FALSE, FALSE, TRUE, 1);
        SetCaptionText(title);
    }
    m_OK.LoadSkin(0, pManager->GetButtonSkinId(), 7);
    m_Cancel.LoadSkin(0, pManager->GetButtonSkinId(), 7);
}

void RadioSetUpHeading(CKORLabel& label, UINT nPicture)
{
    IWharfPageHost* pHost = WharfGetPageHost();
    label.SetFontBold(TRUE);
    label.SetTextColor(pHost != nullptr ? pHost->GetHeaderTextColour() : kHeadingText);
    label.SetTransparent(TRUE);
    label.SetGradient(1, CKORVisualManager::ToArgb(0xFFFFFF),
                      pHost != nullptr ? pHost->GetHeaderGradientColour() : kHeadingGradient, 1);
    label.SetImage(nPicture);
}
