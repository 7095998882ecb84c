// "Online Search": the radio portal's station page in the browser; a
// station's link imports its playlist into the radio page.
#pragma once

#include "OpenLinkHtmlCtrl.h"

#include <KORResizeableDialog.h>
#include <KORSkinButton.h>

#include <afxcmn.h>

class CStationOnlineSearchDlg : public CKORResizeableDialog
{
    DECLARE_DYNAMIC(CStationOnlineSearchDlg)
public:
    enum { IDD = 151, IDC_LINK = 1004 };
    explicit CStationOnlineSearchDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Shown instead of the radio portal's station page when set.
    CString m_strStartUrl;
    // The address the browser opens: the start address, else the portal's station page.
    CString GetStartAddress() const;
    COpenLinkHtmlCtrl m_Browser;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnLink();
    DECLARE_MESSAGE_MAP()

private:
    CToolTipCtrl m_ToolTip;
    CKORSkinButton m_Link;
    CKORSkinButton m_OK;
    CKORSkinButton m_Close;
};
