/*
 * Gives derived dialogs their OK and Cancel buttons and a common look. A derived OnInitDialog
 * calls the base first, which runs DoDataExchange and binds the buttons, and then SetUpLook, which
 * skins them; skinning needs bound buttons. RadioSetUpHeading stands apart and styles a label.
 */
#include "RadioDialog.h"

#include "RadioDialogLook.h"

#include <KORVisualManager.h>
#include <WharfPageHost.h>

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CRadioDialog, CKORResizeableDialog)

namespace {

// Both colours are used when RadioSetUpHeading finds no page host.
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
    // A derived template must hold both buttons, or DDX_Control fails.
    DDX_Control(pDX, IDOK, m_OK);
    DDX_Control(pDX, IDCANCEL, m_Cancel);
}

void CRadioDialog::SetUpLook()
{
    ApplyRadioDialogLook(*this, {&m_OK, &m_Cancel});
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
