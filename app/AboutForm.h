// The about page (view 19): support and product information, the credits
// with their pictures and links, and the version; the application's
// m_nAboutInfo chooses one of three layouts (1, 2 or any other).
#pragma once

#include <KORLabel.h>
#include <KORSkinButton.h>
#include <KORStaticBmp.h>
#include <WharfFormView.h>

class CAboutForm : public CWharfFormView
{
    DECLARE_DYNCREATE(CAboutForm)
public:
    CAboutForm();

    void OnInitialUpdate() override;
    // The pictures: they need not hold up the main window.
    void OnDeferredSetUp() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    // Shows the application's version every time the page appears.
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    // Opens the address of the link button.
    afx_msg void OnLink(UINT nID);
    afx_msg void OnCreditPictureClicked();
    afx_msg void OnMakerPictureClicked();

    DECLARE_MESSAGE_MAP()

private:
    void ArrangeVariant(int nVariant);
    void OpenLinkOf(UINT nButtonId);

    CKORSkinButton m_InfoLink;
    CKORSkinButton m_MakerLink;
    CKORSkinButton m_CreditLink;
    CKORStaticBmp m_CreditPicture;
    CKORStaticBmp m_MakerPicture;
    CKORLabel m_SupportHeading;
    CKORLabel m_ProductHeading;
    CKORLabel m_Hotline;
    CKORLabel m_Email;
    CKORLabel m_Hours;
    CKORLabel m_VersionLabel;
};
