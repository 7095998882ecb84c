// The disc copy page (dialog 134): a disc in the player drive is read into
// an image file by the disc-copy engine, and the image is written to a blank
// disc in the recorder. The engine is loaded at Start and runs on this thread.
#pragma once

#include <WharfFormView.h>
#include <KORButton.h>
#include <KORDriveComboBox.h>
#include <KOREditFileOrFolder.h>
#include <KORLabel.h>
#include <KORSkinButton.h>

#include "CopyDriveItems.h"
#include "CopyImageFiles.h"
#include "DiscCopyRun.h"
#include "ZelhornEngine.h"

class CCDCopyForm : public CWharfFormView, public IDiscCopyPrompt
{
    DECLARE_DYNCREATE(CCDCopyForm)
public:
    // Reads the image path from the profile.
    CCDCopyForm();
    ~CCDCopyForm() override;

    void OnInitialUpdate() override;

    // Shows the source disc's volume label.
    void UpdateDiscName();
    // The engine's devices that the device list knows, with their capability bits.
    void RefreshDeviceItems();

    // Where the engine module is loaded from (the program's folder, with a trailing backslash).
    void SetEngineFolder(const CString& folder) { m_strEngineFolder = folder; }
    const CString& GetImagePath() const { return m_strImagePath; }
    const CString& GetDiscName() const { return m_strDiscName; }
    const CopyDriveItems& DeviceItems() const { return m_items; }
    CKORDriveComboBox& SourceCombo() { return m_sourceCombo; }
    CKORDriveComboBox& RecorderCombo() { return m_recorderCombo; }

    // IDiscCopyPrompt
    int Ask(const CString& text, UINT type) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnStart();
    afx_msg void OnUpdateDiscName() { UpdateDiscName(); }
    afx_msg void OnOptionChanged() { UpdateData(TRUE); }
    afx_msg void OnDriveChanged();
    DECLARE_MESSAGE_MAP()

private:
    void StyleLabels();

    CString m_strImagePath;
    CString m_strDiscName;
    BOOL m_bCopyWithImage = FALSE;
    CString m_strEngineFolder;
    ZelhornEngine m_engine;
    ZelhornLib::ZelhornOperation m_operation = {};
    CopyDriveItems m_items;
    CopyMadeImages m_madeImages;

    CKORLabel m_backupLabel;
    CKORLabel m_sourceLabel;
    CKORLabel m_destinationLabel;
    CKORLabel m_playerLabel;
    CKORLabel m_discNameLabel;
    CKORLabel m_recorderLabel;
    CKORLabel m_imagePathLabel;
    CKORDriveComboBox m_sourceCombo;
    CKORDriveComboBox m_recorderCombo;
    CKOREditFileOrFolder m_imageEdit;
    CKORSkinButton m_startButton;
    CComboBox m_modeCombo;
    CKORButton m_useProfileButton;
    CKORButton m_rawButton;
    CKORButton m_efmButton;
    CKORButton m_bupButton;
};
