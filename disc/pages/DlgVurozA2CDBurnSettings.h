// The recording page's settings dialog ("Settings", dialog 159): the page's
// disc type, writer, speed, eject choice and disc name, and the
// application's buffer-underrun protection and audio track pregap, which
// OK writes to the profile and the application at once.
#pragma once

#include <KORButton.h>
#include <KORLabel.h>
#include <KORPhyDriveCombo.h>
#include <KORResizeableDialog.h>
#include <KORSkinButton.h>

#include "NCTWriterEvents.h"

class CKorMediaLevelCtrl;

class CDlgVurozA2CDBurnSettings : public CKORResizeableDialog, public NCTWriterEvents
{
public:
    CDlgVurozA2CDBurnSettings();

    BOOL OnInitDialog() override;
    void OnWriterChanged(bool bFlag) override;

    // Set by the page before DoModal, read back after OK; none is owned here.
    CKorMediaLevelCtrl* m_pMediaLevel = nullptr;
    int m_nDriveIndex = -1;
    int m_nSpeedIndex = -1;
    int m_nAudioCheck = BST_UNCHECKED;
    int m_nDataCheck = BST_CHECKED;
    int m_nEjectCheck = BST_CHECKED;
    CString m_sDiscName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnDriveChanged();
    afx_msg void OnAudioCD();
    afx_msg void OnDataDisc();
    DECLARE_MESSAGE_MAP()

private:
    void SetGaugeKind(int nKind);
    bool IsAudioMode() const { return m_audioButton.GetCheck() == BST_CHECKED; }

    CKORLabel m_formatLabel;
    CKORLabel m_recordLabel;
    CKORLabel m_writerLabel;
    CKORButton m_audioButton;
    CKORButton m_dataButton;
    CKORButton m_bupButton;
    CKORButton m_ejectButton;
    CKORPhyDriveDoc m_driveDoc;
    CKORPhyDriveCombo m_driveCombo;
    CComboBox m_speedCombo;
    CKORSkinButton m_okButton;
};
