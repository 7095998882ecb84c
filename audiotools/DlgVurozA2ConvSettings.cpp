/*
 * Wraps the shared format panel in a modal dialog and passes nearly everything on to it. SetFile
 * and the choices come before DoModal, because OnInitDialog fills the lists and shows the chosen
 * format. The format buttons then switch the panel, and OnOK has DoDataExchange read the controls
 * back into it for the caller.
 */
#include "DlgVurozA2ConvSettings.h"

#include "ConvertFormResource.h"

#include <KORVisualManager.h>

BEGIN_MESSAGE_MAP(CDlgVurozA2ConvSettings, CKORResizeableDialog)
    ON_BN_CLICKED(IDC_CONVERT_AUDIO_MP2, &CDlgVurozA2ConvSettings::OnFormatMp2)
    ON_BN_CLICKED(IDC_CONVERT_AUDIO_MP3, &CDlgVurozA2ConvSettings::OnFormatMp3)
    ON_BN_CLICKED(IDC_CONVERT_AUDIO_OGG, &CDlgVurozA2ConvSettings::OnFormatOgg)
    ON_BN_CLICKED(IDC_CONVERT_AUDIO_WAV, &CDlgVurozA2ConvSettings::OnFormatWav)
    ON_BN_CLICKED(IDC_CONVERT_AUDIO_WMA, &CDlgVurozA2ConvSettings::OnFormatWma)
END_MESSAGE_MAP()

namespace {

constexpr UINT kOkSkin = 241;

}  // namespace

// All 50 profiles, one row each; the rows carry their profile numbers as the page's do.
CDlgVurozA2ConvSettings::CDlgVurozA2ConvSettings(CWnd* pParent)
    : CKORResizeableDialog(IDD_CONVERT_SETTINGS, pParent), m_panel({50, false}, 5, false)
{
    m_panel.eraseOnRepaint = true;
}

void CDlgVurozA2ConvSettings::SetFile(IAudioFile2* file)
{
    // m_file takes its own reference, so the pointer given to the panel stays valid even if the
    // caller releases the object.
    m_file = file;
    m_panel.file = file;
}

void CDlgVurozA2ConvSettings::DoDataExchange(CDataExchange* pDX)
{
    CKORResizeableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONVERT_AUDIO_FORMAT_LABEL, m_header);
    DDX_Control(pDX, IDOK, m_ok);
    m_panel.BindControls(pDX);
    // Read only when saving: the first exchange runs inside the base OnInitDialog, before
    // FillLists, and reading then would replace the caller's choices with those of unfilled
    // controls.
    if (pDX->m_bSaveAndValidate)
        m_panel.Read(*this);
}

BOOL CDlgVurozA2ConvSettings::OnInitDialog()
{
    CKORResizeableDialog::OnInitDialog();
    if (CKORVisualManager::GetInstance()->GetCaptionParameters(KOR_CAPTION_DIALOG).images[KOR_CAPTION_LEFT] != 0) {
        CString caption;
        GetWindowText(caption);
        m_bBitmapCaption = SUCCEEDED(EnableBitmapCaption(FALSE, FALSE, FALSE, TRUE, 1));
        if (m_bBitmapCaption)
            SetCaptionText(caption);
    }
    m_header.SetFontBold(TRUE);
    m_header.SetTransparent(TRUE);
    for (UINT id : {IDC_CONVERT_AUDIO_QUALITY_LABEL, IDC_CONVERT_AUDIO_QUALITY, IDC_CONVERT_AUDIO_QUALITY_SPIN})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(SW_HIDE);
    m_panel.FillLists();
    m_panel.SetFormat(*this, m_panel.choice.format, true);
    m_ok.LoadSkin(0, kOkSkin, 2);
    return TRUE;
}

void CDlgVurozA2ConvSettings::OnOK()
{
    // A failed exchange keeps the dialog open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}
