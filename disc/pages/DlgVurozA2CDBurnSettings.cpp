/*
 * Lets the user edit the recording choices and two application settings. The caller fills the
 * public members, OnInitDialog puts them into the controls, and OnOK reads them back before the
 * windows go. A change of writer or disc type runs through OnDriveChanged, OnDataDisc and
 * OnAudioCD, which keep the speed list, the disc name field and the caller's media gauge in step.
 */
#include "DlgVurozA2CDBurnSettings.h"

#include "BurnWriterSpeeds.h"
#include "CDBurnFormResource.h"
#include "DiscPageHost.h"
#include "DiscProfileKeys.h"

#include <KORVisualManager.h>
#include <KorDriveList.h>
#include <KorMediaLevelCtrl.h>

#include <cstdlib>

BEGIN_MESSAGE_MAP(CDlgVurozA2CDBurnSettings, CKORResizeableDialog)
    ON_BN_CLICKED(IDC_CD_BURN_SETTINGS_OK, &CDlgVurozA2CDBurnSettings::OnOK)
    ON_BN_CLICKED(IDC_CD_BURN_AUDIO, &CDlgVurozA2CDBurnSettings::OnAudioCD)
    ON_BN_CLICKED(IDC_CD_BURN_DATA, &CDlgVurozA2CDBurnSettings::OnDataDisc)
    ON_CBN_SELCHANGE(IDC_CD_BURN_DRIVE, &CDlgVurozA2CDBurnSettings::OnDriveChanged)
END_MESSAGE_MAP()

CDlgVurozA2CDBurnSettings::CDlgVurozA2CDBurnSettings() : CKORResizeableDialog(IDD_CD_BURN_SETTINGS, nullptr)
{
}

void CDlgVurozA2CDBurnSettings::DoDataExchange(CDataExchange* pDX)
{
    CKORResizeableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CD_BURN_FORMAT_LABEL, m_formatLabel);
    DDX_Control(pDX, IDC_CD_BURN_RECORD_LABEL, m_recordLabel);
    DDX_Control(pDX, IDC_CD_BURN_WRITER_LABEL, m_writerLabel);
    DDX_Control(pDX, IDC_CD_BURN_AUDIO, m_audioButton);
    DDX_Control(pDX, IDC_CD_BURN_DATA, m_dataButton);
    DDX_Control(pDX, IDC_CD_BURN_BUP, m_bupButton);
    DDX_Control(pDX, IDC_CD_BURN_EJECT, m_ejectButton);
    DDX_Control(pDX, IDC_CD_BURN_SPEED, m_speedCombo);
    DDX_Control(pDX, IDC_CD_BURN_SETTINGS_OK, m_okButton);
    DDX_KorPhyDriveCombo(pDX, m_driveDoc, m_driveCombo, IDC_CD_BURN_DRIVE);
}

// The order matters: the writer is chosen first, then its speed list is filled, and only then can
// the saved speed index be selected.
BOOL CDlgVurozA2CDBurnSettings::OnInitDialog()
{
    CKORResizeableDialog::OnInitDialog();
    if (CKORVisualManager::GetInstance()->GetCaptionParameters(KOR_CAPTION_DIALOG).images[KOR_CAPTION_LEFT] != 0) {
        CString caption;
        // The title is read before the bitmap caption is switched on and then handed to it.
        GetWindowText(caption);
        if (SUCCEEDED(EnableBitmapCaption(FALSE, FALSE, FALSE, TRUE, 1)))
            SetCaptionText(caption);
    }
    const IDiscPageHost* host = DiscGetPageHost();
    for (CKORLabel* label : {&m_formatLabel, &m_recordLabel, &m_writerLabel}) {
        if (host != nullptr)
            label->SetTextColor(host->GetLabelTextColour());
        label->SetFontBold(TRUE);
        label->SetTransparent(TRUE);
    }
    OnWriterChanged(false);
    m_okButton.LoadSkin(0, IDP_CD_BURN_SETTINGS_OK, 2);

    m_driveCombo.SetCurSel(m_nDriveIndex);
    UpdateData(TRUE);
    // Selecting an entry by code sends no CBN_SELCHANGE, so the handler is called by hand.
    OnDriveChanged();
    m_speedCombo.SetCurSel(m_nSpeedIndex);
    m_ejectButton.SetCheck(m_nEjectCheck);
    m_audioButton.SetCheck(m_nAudioCheck);
    if (m_nAudioCheck == BST_CHECKED)
        OnAudioCD();
    m_dataButton.SetCheck(m_nDataCheck);
    // Repeated now that the audio button has its saved state, because OnDriveChanged asks that
    // button which mode applies.
    if (m_nDataCheck == BST_CHECKED)
        OnDriveChanged();
    SetDlgItemText(IDC_CD_BURN_DISC_NAME, m_sDiscName);

    CWinApp* app = AfxGetApp();
    // Without an application object the fallback is used, so the pregap field still gets its
    // default.
    auto setting = [app](LPCSTR key, int fallback) {
        return app != nullptr ? static_cast<int>(app->GetProfileInt(kKorSettingsSection, key, fallback)) : fallback;
    };
    // Only a stored 1 counts as on; any other number, or no application object, leaves the button
    // unchecked.
    m_bupButton.SetCheck(app != nullptr && setting(kDiscBupKey, kDiscBupDefault) == 1 ? BST_CHECKED : BST_UNCHECKED);
    CString pregap;
    pregap.Format("%d", setting(kDiscPregapKey, kDiscPregapDefault));
    SetDlgItemText(IDC_CD_BURN_PREGAP, pregap);
    return TRUE;
}

// The flag makes no difference: any notice refreshes the speeds and the gauge for the selected
// writer.
void CDlgVurozA2CDBurnSettings::OnWriterChanged(bool)
{
    OnDriveChanged();
}

// The kind is stored even when the gauge has no window yet; only the redraw depends on the window.
void CDlgVurozA2CDBurnSettings::SetGaugeKind(int nKind)
{
    if (m_pMediaLevel == nullptr)
        return;
    m_pMediaLevel->m_nDiscKind = nKind;
    if (m_pMediaLevel->GetSafeHwnd() != nullptr)
        m_pMediaLevel->Redraw();
}

void CDlgVurozA2CDBurnSettings::OnDriveChanged()
{
    // The exchange must run first, because the writer is read from m_driveDoc below and not from
    // the combo box.
    UpdateData(TRUE);
    if (!FillBurnSpeedCombo(m_speedCombo, static_cast<DWORD>(m_driveDoc.m_nSource), BurnSpeedRule::Dialog,
                            "DlgVurozA2CDBurnSettings", __LINE__)
             .found)
        return;
    // When no writer was found, the return above leaves the gauge and the name field as they were.
    if (IsAudioMode())
        SetGaugeKind(0);
    else
        OnDataDisc();
}

void CDlgVurozA2CDBurnSettings::OnDataDisc()
{
    GetDlgItem(IDC_CD_BURN_DISC_NAME_LABEL)->ShowWindow(SW_SHOW);
    GetDlgItem(IDC_CD_BURN_DISC_NAME)->ShowWindow(SW_SHOW);
    const int selection = m_driveCombo.GetCurSel();
    // GetCurSel gives -1 with nothing selected, which must not reach GetItemData; the gauge then
    // keeps its kind.
    if (m_driveCombo.GetCount() > 0 && selection >= 0)
        SetGaugeKind(BurnGaugeKind(BurnMediaTypeOfWriter(static_cast<DWORD>(m_driveCombo.GetItemData(selection)))));
}

// The name field is only hidden, not emptied, so its text is there again on a switch back to data
// and OnOK still reads it.
void CDlgVurozA2CDBurnSettings::OnAudioCD()
{
    GetDlgItem(IDC_CD_BURN_DISC_NAME_LABEL)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_CD_BURN_DISC_NAME)->ShowWindow(SW_HIDE);
    SetGaugeKind(0);
}

// All controls are read before EndDialog, because the caller looks at the members once the windows
// are gone. Nothing is stored on any other way out of the dialog.
void CDlgVurozA2CDBurnSettings::OnOK()
{
    UpdateData(TRUE);
    m_nDriveIndex = m_driveCombo.GetCurSel();
    m_nSpeedIndex = m_speedCombo.GetCurSel();
    m_nAudioCheck = m_audioButton.GetCheck();
    m_nDataCheck = m_dataButton.GetCheck();
    m_nEjectCheck = m_ejectButton.GetCheck();
    GetDlgItemText(IDC_CD_BURN_DISC_NAME, m_sDiscName);

    const int bup = m_bupButton.GetCheck();
    CString pregapText;
    GetDlgItemText(IDC_CD_BURN_PREGAP, pregapText);
    // Reading stops at the first character that is not part of a number: "3 s" gives 3, and an
    // empty text gives 0.
    const int pregap = static_cast<int>(std::strtol(pregapText, nullptr, 10));
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileInt(kKorSettingsSection, kDiscBupKey, bup);
        app->WriteProfileInt(kKorSettingsSection, kDiscPregapKey, pregap);
    }
    // The profile keeps the two values for later, and the host gets them for the running
    // application.
    if (IDiscPageHost* host = DiscGetPageHost()) {
        host->SetUseBUP(bup == BST_CHECKED);
        host->SetCDTrackPregap(pregap);
    }
    EndDialog(IDOK);
}
