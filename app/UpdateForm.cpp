/*
 * Runs the update page: it shows the program's version and language name and keeps the check box
 * for the check on start in step with the application object and the profile. OnInitialUpdate
 * fills the texts and styles the labels after the base class has done its part, then schedules
 * OnDeferredSetUp, which loads the pictures later. OnActivateView carries the setting both ways:
 * from the profile to the box when the page is activated, and from the box to the profile when it
 * is deactivated.
 */
#include "UpdateForm.h"

#include "AppProfileKeys.h"
#include "InternetDlg.h"
#include "SectionLabel.h"
#include "TonwharfApp.h"
#include "res/BravikResource.h"

#include <KORVisualManager.h>
#include <KorAppHelpers.h>

IMPLEMENT_DYNCREATE(CUpdateForm, CWharfFormView)

BEGIN_MESSAGE_MAP(CUpdateForm, CWharfFormView)
    ON_COMMAND(IDOK, &CUpdateForm::OnUpdate)
END_MESSAGE_MAP()

CUpdateForm::CUpdateForm() : CWharfFormView(IDD_UPDATE_FORM)
{
}

void CUpdateForm::DoDataExchange(CDataExchange* pDX)
{
    CWharfFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UPDATE_CHECK_ON_START, m_CheckOnStart);
    DDX_Control(pDX, IDOK, m_UpdateButton);
    DDX_Control(pDX, IDC_UPDATE_VERSION_LABEL, m_VersionLabel);
    DDX_Control(pDX, IDC_UPDATE_SECURITY_LABEL, m_SecurityLabel);
}

void CUpdateForm::OnInitialUpdate()
{
    CWharfFormView::OnInitialUpdate();
    CTonwharfApp* app = TonwharfGetApp();
    SetDlgItemText(IDC_UPDATE_LANGUAGE, LoadModuleString(IDS_UPDATE_LANGUAGE_NAME));
    SetDlgItemText(IDC_UPDATE_VERSION, app->m_strVersionNo);

    StyleSectionLabel(m_VersionLabel);
    StyleSectionLabel(m_SecurityLabel);

    // Move x, move y, grow x, grow y.
    BindControlFactors(IDC_UPDATE_VERSION_LABEL, {}, 0, 0, 1, 0);
    BindControlFactors(IDC_UPDATE_SECURITY_LABEL, {}, 0, 0, 1, 0);
    // Moves with both edges but does not grow, so the button keeps its size and its distance from
    // the lower right corner.
    BindControlFactors(IDOK, {}, 1, 1, 0, 0);
    ScheduleDeferredSetUp();
}

void CUpdateForm::OnDeferredSetUp()
{
    m_VersionLabel.SetImage(IDP_UPDATE_VERSION_HEADING);
    m_SecurityLabel.SetImage(IDP_UPDATE_SECURITY_HEADING);
    m_UpdateButton.LoadSkin(0, CKORVisualManager::GetInstance()->GetButtonSkinId(), 7, "PNG");
}

void CUpdateForm::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CTonwharfApp* app = TonwharfGetApp();
    if (bActivate) {
        // The current setting serves as the default, so a profile without the value leaves it
        // unchanged.
        app->m_bUpdateCheck = static_cast<int>(
            app->GetProfileInt(kKorSettingsSection, kAppUpdateCheckKey, app->m_bUpdateCheck));
        CheckDlgButton(IDC_UPDATE_CHECK_ON_START, app->m_bUpdateCheck != 0 ? BST_CHECKED : BST_UNCHECKED);
    } else if (GetSafeHwnd() != nullptr) {
        // The box can be read only while the page still has its window.
        app->m_bUpdateCheck = IsDlgButtonChecked(IDC_UPDATE_CHECK_ON_START) == BST_CHECKED ? 1 : 0;
        app->WriteProfileInt(kKorSettingsSection, kAppUpdateCheckKey, app->m_bUpdateCheck);
    }
    CWharfFormView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CUpdateForm::OnUpdate()
{
    CInternetDlg dialog(this);
    dialog.DoModal();
}
