// The audio conversion page's format panel on its own in a modal dialog
// ("Settings", dialog 158): five formats with their channels or WMA
// profile list, frequency and bitrates. The page fills the panel's choices
// before DoModal and takes them back after OK.
#pragma once

#include <KORLabel.h>
#include <KORResizeableDialog.h>
#include <KORSkinButton.h>

#include "AudioFormatPanelControls.h"

#include <wrl/client.h>

class CDlgVurozA2ConvSettings : public CKORResizeableDialog
{
public:
    explicit CDlgVurozA2ConvSettings(CWnd* pParent = nullptr);

    // The destination file object that names the WMA profiles (held with a reference).
    void SetFile(IAudioFile2* file);
    CAudioFormatPanel& Panel() { return m_panel; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnFormatMp2() { m_panel.SetFormat(*this, 0, false); }
    afx_msg void OnFormatMp3() { m_panel.SetFormat(*this, 1, false); }
    afx_msg void OnFormatOgg() { m_panel.SetFormat(*this, 2, false); }
    afx_msg void OnFormatWav() { m_panel.SetFormat(*this, 3, false); }
    afx_msg void OnFormatWma() { m_panel.SetFormat(*this, 4, false); }
    DECLARE_MESSAGE_MAP()

private:
    Microsoft::WRL::ComPtr<IAudioFile2> m_file;
    CAudioFormatPanel m_panel;
    CKORLabel m_header;
    CKORSkinButton m_ok;
    bool m_bBitmapCaption = false;
};
