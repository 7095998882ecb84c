// The system's web browser as a part of the program's pages and dialogs: it
// shows an HTML text of the program as its first document, has no context
// or help menu, keeps the browser's shortcut keys, reads the browser's
// options from the program's own key, and prints with a page set-up of its
// own without disturbing the user's.
#pragma once

#include "KorHtmlPageSetup.h"

#include <afxhtml.h>

class CKORExtendedHtmlView : public CHtmlView
{
    DECLARE_DYNCREATE(CKORExtendedHtmlView)
public:
    // Builds the own key; the first time, the program's page set-up starts
    // as a copy of the user's browser page set-up.
    CKORExtendedHtmlView();
    // Deletes the saved document.
    ~CKORExtendedHtmlView() override;

    // Traces when the browser cannot be made.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;

    // The first time, with no location yet and an initial HTML, shows that
    // HTML and waits for the document.
    void OnInitialUpdate() override;
    HRESULT OnShowContextMenu(DWORD dwID, LPPOINT ppt, LPUNKNOWN pcmdtReserved, LPDISPATCH pdispReserved) override;
    HRESULT OnGetHostInfo(DOCHOSTUIINFO* pInfo) override;
    HRESULT OnTranslateAccelerator(LPMSG lpMsg, const GUID* pguidCmdGroup, DWORD nCmdID) override;
    HRESULT OnGetOptionKeyPath(LPOLESTR* pchKey, DWORD dwReserved) override;

    // One of the page set-up operations (CKorHtmlPageSetup::Operation).
    HRESULT ExchangePageSetup(int operation);
    // Processes messages until the document is complete or m_nWaitTimeout has passed.
    void WaitForDocComplete();
    // Writes the document's HTML to a new file of the temporary folder, which
    // becomes the saved document.
    HRESULT SaveDocumentToLocation();

    const CString& GetOwnKey() const { return m_strOwnKey; }
    const CString& GetSavedDocument() const { return m_strSavedDocument; }

    bool m_bInitialNavigationDone = false;
    int m_nWaitTimeout = 10;  // seconds
    CString m_strInitialHtml;

protected:
    // Writes the HTML to a new file of the temporary folder, which replaces
    // the saved document.
    HRESULT SaveDocumentHtml(BSTR html);
    // The browser's print and page set-up commands with their dialogs.
    virtual HRESULT RunBrowserCommand(OLECMDID cmdID);

    afx_msg void OnFilePrint();
    afx_msg void OnFilePageSetup();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    CString m_strOwnKey;
    CString m_strKeyName = "WebBrowserControl";
    CString m_strSavedDocument;
    CKorHtmlPageSetup m_PageSetup;

    DECLARE_MESSAGE_MAP()
};
