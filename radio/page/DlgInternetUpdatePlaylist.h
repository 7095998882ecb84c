// "Internet update for playlist": the genres to download, each ticked or
// not, and the download of the ticked genres' playlists into the station list.
#pragma once

#include "PlaylistUpdate.h"

#include <KORResizeableDialog.h>
#include <KORSkinButton.h>
#include <XListCtrl.h>

#include <afxcmn.h>

class CDlgInternetUpdatePlaylist : public CKORResizeableDialog
{
    DECLARE_DYNAMIC(CDlgInternetUpdatePlaylist)
public:
    enum { IDD = 148, IDC_GENRES = 1215, IDC_SELECT_ALL = 3, IDC_SELECT_NONE = 5 };
    // addUrl brings one playlist address into the station list.
    CDlgInternetUpdatePlaylist(std::function<HRESULT(const CString&)> addUrl, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CXListCtrl m_Genres;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnSelectAll();
    afx_msg void OnSelectNone();
    DECLARE_MESSAGE_MAP()

private:
    void TickAll(int state);

    std::function<HRESULT(const CString&)> m_addUrl;
    CToolTipCtrl m_ToolTip;
    CKORSkinButton m_OK;
    CKORSkinButton m_Cancel;
    CKORSkinButton m_SelectAll;
    CKORSkinButton m_SelectNone;
};
