// The update page (view 16): the program's version and language, the
// setting of the update check on start and the check on request.
#pragma once

#include <KORButton.h>
#include <KORLabel.h>
#include <KORSkinButton.h>
#include <WharfFormView.h>

class CUpdateForm : public CWharfFormView
{
    DECLARE_DYNCREATE(CUpdateForm)
public:
    CUpdateForm();

    void OnInitialUpdate() override;
    // The pictures: they need not hold up the main window.
    void OnDeferredSetUp() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Shows "Settings"\"UpdateCheck" on activation; stores the check box on deactivation.
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // Runs the update check, not quiet.
    afx_msg void OnUpdate();

    CKORButton m_CheckOnStart;
    CKORSkinButton m_UpdateButton;
    CKORLabel m_VersionLabel;
    CKORLabel m_SecurityLabel;

    DECLARE_MESSAGE_MAP()
};
