// "Add Meta Information": the artist, title and comment that a conversion
// writes into its output. The texts are taken back when the dialog closes,
// by OK or Cancel alike; the caller decides by DoModal's answer.
#pragma once

#include <KORResizeableDialog.h>
#include <KORSkinButton.h>

class CAddMetaInformationDlg : public CKORResizeableDialog
{
    DECLARE_DYNAMIC(CAddMetaInformationDlg)
public:
    explicit CAddMetaInformationDlg(CWnd* pParent = nullptr);

    void SetMetaInformation(LPCSTR lpszArtist, LPCSTR lpszTitle, LPCSTR lpszComment);
    void GetMetaInformation(CString& strArtist, CString& strTitle, CString& strComment) const;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CString m_strArtist;
    CString m_strTitle;
    CString m_strComment;
    CKORSkinButton m_OK;
    CKORSkinButton m_Cancel;
};
