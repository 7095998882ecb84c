// The framework's about box: up to two logos, a version line, the legal
// notice, a rights line, a "developed by" line, up to three links, an
// optional extra text and update button, and OK. Rows whose content is
// missing are hidden and the dialog closes the gap.
#pragma once

#include "KORSkinButton.h"
#include "KORStaticBmp.h"

#include <KORResizeableDialog.h>

#include <gdiplus.h>

// The dialog's resource ids.
enum : UINT {
    IDD_KOR_ABOUT = 28066,
    IDS_KOR_ABOUT_LINK1 = 28067,
    IDS_KOR_ABOUT_LINK2 = 28068,
    IDC_KOR_ABOUT_OK = 28069,
    IDC_KOR_ABOUT_LINKBUTTON1 = 28070,
    IDC_KOR_ABOUT_LINKBUTTON2 = 28071,
    IDC_KOR_ABOUT_LINKBUTTON3 = 28072,
    IDC_KOR_ABOUT_VERSION_LABEL = 28074,
    IDC_KOR_ABOUT_LOGO1 = 28076,
    IDC_KOR_ABOUT_NOTICE = 28077,
    IDC_KOR_ABOUT_RIGHTS = 28078,
    IDC_KOR_ABOUT_LOGO2 = 28079,
    IDC_KOR_ABOUT_DEVELOPED_BY = 28080,
    IDC_KOR_ABOUT_INFO_LABEL = 28081,
    IDC_KOR_ABOUT_VERSION = 28083,
    IDC_KOR_ABOUT_UPDATE = 50047,
    IDB_KOR_ABOUT_LOGO1 = 28055,
    IDB_KOR_ABOUT_LOGO2 = 28054,
};

class CKorAboutDialog : public CKORResizeableDialog
{
    DECLARE_DYNAMIC(CKorAboutDialog)
public:
    explicit CKorAboutDialog(CWnd* pParent = nullptr);

    void SetLinks(LPCSTR lpszLink1, LPCSTR lpszLink2, LPCSTR lpszLink3);
    void SetPoweredBy(LPCSTR lpszRights, LPCSTR lpszCompany, BOOL bCompanyVerbatim);
    // An empty text hides the version row.
    void SetProductVersion(LPCSTR lpszVersion);

    BOOL OnInitDialog() override;

    // Settable before DoModal.
    CString m_strLink[3];
    CString m_strRights;
    CString m_strCompany = "Pellworth Media";
    BOOL m_bCompanyVerbatim = FALSE;
    CString m_strVersion;
    CString m_strTitle;
    CString m_strExtraText;
    CString m_strUpdateCommand;
    CString m_strUpdateParameters;
    // 0: the default logo; -1 hides the logo.
    int m_nLogo1 = 0;
    int m_nLogo2 = 0;
    HICON m_hIcon = nullptr;
    BOOL m_bBitmapCaption = FALSE;
    BOOL m_bPlainButtons = FALSE;
    UINT m_nButtonSkinId = 0;
    Gdiplus::ARGB m_clrLinkNormal = 0xFF000000;
    Gdiplus::ARGB m_clrLinkHot = 0xFF000000;
    Gdiplus::ARGB m_clrLinkPressed = 0xFF000000;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnLink1();
    afx_msg void OnLink2();
    afx_msg void OnLink3();
    afx_msg void OnCheckForUpdates();
    afx_msg void OnOkButton();

    DECLARE_MESSAGE_MAP()

private:
    void SetUpButtons();
    void SetUpLogo(CKORStaticBmp& logo, int nLogo, UINT nDefault, bool bGrow);
    // Hides the controls and removes the space from the bottom of the control
    // above the row to the top of the control below it.
    void HideRow(std::initializer_list<int> rowIds, int nAboveId, int nBelowId);
    void AddExtraText();
    void OpenLink(const CString& link);

    CKORStaticBmp m_logo1;
    CKORStaticBmp m_logo2;
    CKORSkinButton m_linkButtons[3];
    CKORSkinButton m_okButton;
    CKORSkinButton m_updateButton;
};
