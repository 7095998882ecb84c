// A view that hosts the system's web browser control (CLSID_WebBrowser) as
// an in-place active OLE object filling its client area. The browser's host
// questions (context menu, host information, accelerators, option key) and
// its navigation events reach the view's virtual members.
#pragma once

#include "afxcoll.h"
#include "afxframe.h"

#include <exdisp.h>
#include <mshtmhst.h>

class CHtmlViewSite;

class CHtmlView : public CView
{
    DECLARE_DYNCREATE(CHtmlView)
public:
    CHtmlView();
    // Ends the browser when the window did not.
    ~CHtmlView() override;

    // The view window with the browser in place. When the browser cannot be
    // made the window is destroyed again (a view then deletes itself) and
    // the answer is FALSE.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;

    void Navigate2(LPCSTR lpszURL, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = nullptr);
    // READYSTATE_UNINITIALIZED without a browser.
    READYSTATE GetReadyState() const;
    // Empty without a browser or a location.
    CString GetLocationURL() const;
    // The browser's document with a reference that the caller releases; null when there is none.
    LPDISPATCH GetHtmlDocument() const;
    // The browser's command; E_NOINTERFACE without a browser.
    HRESULT ExecWB(OLECMDID cmdID, OLECMDEXECOPT cmdexecopt, VARIANT* pvaIn = nullptr, VARIANT* pvaOut = nullptr);

    // Keyboard messages of the browser's windows go to the browser's accelerators first.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnDraw(CDC* pDC) override;

    // The browser's host questions (IDocHostUIHandler). The defaults let the
    // browser decide.
    virtual HRESULT OnShowContextMenu(DWORD dwID, LPPOINT ppt, LPUNKNOWN pcmdtReserved, LPDISPATCH pdispReserved);
    virtual HRESULT OnGetHostInfo(DOCHOSTUIINFO* pInfo);
    virtual HRESULT OnTranslateAccelerator(LPMSG lpMsg, const GUID* pguidCmdGroup, DWORD nCmdID);
    virtual HRESULT OnGetOptionKeyPath(LPOLESTR* pchKey, DWORD dwReserved);

    // The browser's navigation events (DWebBrowserEvents2).
    virtual void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName, CByteArray& baPostedData,
                                   LPCSTR lpszHeaders, BOOL* pbCancel);
    virtual void OnNavigateComplete2(LPCSTR strURL);
    virtual void OnDocumentComplete(LPCSTR lpszURL);

    IWebBrowser2* m_pBrowserApp = nullptr;

protected:
    // Deactivates and closes the browser and releases every interface of it.
    void ReleaseBrowser();

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    HRESULT CreateBrowser();

    CHtmlViewSite* m_pSite = nullptr;  // one reference of ours
};
