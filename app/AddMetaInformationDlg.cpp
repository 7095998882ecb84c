/*
 * Carries three texts between a caller and the dialog's edit controls. The members hold them while
 * no window exists: SetMetaInformation fills them before DoModal, OnInitDialog copies them into
 * the controls, OnDestroy reads them back, and GetMetaInformation returns them afterwards.
 */
#include "AddMetaInformationDlg.h"

#include "TonwharfApp.h"
#include "res/BravikResource.h"

#include <KORVisualManager.h>

IMPLEMENT_DYNAMIC(CAddMetaInformationDlg, CKORResizeableDialog)

BEGIN_MESSAGE_MAP(CAddMetaInformationDlg, CKORResizeableDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CAddMetaInformationDlg::CAddMetaInformationDlg(CWnd* pParent) : CKORResizeableDialog(IDD_ADD_META_INFORMATION, pParent)
{
}

// CString makes its own copies, so the caller's buffers need not outlive the call. It must come
// before DoModal, since the controls are filled only in OnInitDialog.
void CAddMetaInformationDlg::SetMetaInformation(LPCSTR lpszArtist, LPCSTR lpszTitle, LPCSTR lpszComment)
{
    m_strArtist = lpszArtist;
    m_strTitle = lpszTitle;
    m_strComment = lpszComment;
}

// While the dialog is open this still gives the texts from before any editing.
void CAddMetaInformationDlg::GetMetaInformation(CString& strArtist, CString& strTitle, CString& strComment) const
{
    strArtist = m_strArtist;
    strTitle = m_strTitle;
    strComment = m_strComment;
}

void CAddMetaInformationDlg::DoDataExchange(CDataExchange* pDX)
{
    CKORResizeableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_OK);
    DDX_Control(pDX, IDCANCEL, m_Cancel);
    const UINT nSkin = CKORVisualManager::GetInstance()->GetButtonSkinId();
    m_OK.LoadSkin(0, nSkin, 7, "PNG");
    m_Cancel.LoadSkin(0, nSkin, 7, "PNG");
}

BOOL CAddMetaInformationDlg::OnInitDialog()
{
    CKORResizeableDialog::OnInitDialog();
    HICON hIcon = TonwharfGetApp()->m_hAppIcon;
    SetIcon(hIcon, TRUE);
    SetIcon(hIcon, FALSE);
    SetDlgItemText(IDC_META_ARTIST, m_strArtist);
    SetDlgItemText(IDC_META_TITLE, m_strTitle);
    SetDlgItemText(IDC_META_COMMENT, m_strComment);
    return TRUE;
}

// A parent receives WM_DESTROY before its child windows are destroyed, so the edit controls can
// still be read here.
void CAddMetaInformationDlg::OnDestroy()
{
    GetDlgItemText(IDC_META_ARTIST, m_strArtist);
    GetDlgItemText(IDC_META_TITLE, m_strTitle);
    GetDlgItemText(IDC_META_COMMENT, m_strComment);
    CKORResizeableDialog::OnDestroy();
}
