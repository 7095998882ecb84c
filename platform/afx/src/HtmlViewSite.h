// The container side of the web browser control in a CHtmlView: the
// in-place site, the host UI handler and the sink of the browser's events. It is reference counted; the view holds one reference
// and cuts the link to itself (Detach) when the browser ends, so a browser
// that keeps a reference afterwards reaches nothing.
#pragma once

#include "OleInPlaceSite.h"

#include <afxhtml.h>

class CHtmlViewSite final : public COleInPlaceSite, public IDocHostUIHandler, public DWebBrowserEvents2
{
public:
    CHtmlViewSite(CHtmlView& view, HWND hWnd) : COleInPlaceSite(hWnd, RECT{}, hWnd), m_pView(&view) {}

    // Creates the browser, activates it in place in the window and connects
    // the event sink; the browser's IWebBrowser2 with a reference of its own.
    HRESULT CreateBrowser(IWebBrowser2** ppBrowser);
    // Fits the browser to the window's client area.
    void Resize();
    // The browser's accelerators for a keyboard message; S_OK when it took it.
    HRESULT TranslateBrowserAccelerator(MSG* pMsg);
    // Disconnects, deactivates and closes the browser and forgets the view.
    void Detach();

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override { return COleInPlaceSite::QueryInterface(iid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return COleInPlaceSite::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return COleInPlaceSite::Release(); }
    // Of the frame and of IDocHostUIHandler.
    STDMETHODIMP EnableModeless(BOOL fEnable) override { return COleInPlaceSite::EnableModeless(fEnable); }
    using COleInPlaceSite::TranslateAccelerator;

    // IDocHostUIHandler
    STDMETHODIMP ShowContextMenu(DWORD dwID, POINT* ppt, IUnknown* pcmdtReserved, IDispatch* pdispReserved) override;
    STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* pInfo) override;
    STDMETHODIMP ShowUI(DWORD dwID, IOleInPlaceActiveObject* pActiveObject, IOleCommandTarget* pCommandTarget,
                        IOleInPlaceFrame* pFrame, IOleInPlaceUIWindow* pDoc) override;
    STDMETHODIMP HideUI() override;
    STDMETHODIMP UpdateUI() override;
    STDMETHODIMP OnDocWindowActivate(BOOL fActivate) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL fActivate) override;
    STDMETHODIMP ResizeBorder(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow, BOOL fRameWindow) override;
    STDMETHODIMP TranslateAccelerator(LPMSG lpMsg, const GUID* pguidCmdGroup, DWORD nCmdID) override;
    STDMETHODIMP GetOptionKeyPath(LPOLESTR* pchKey, DWORD dw) override;
    STDMETHODIMP GetDropTarget(IDropTarget* pDropTarget, IDropTarget** ppDropTarget) override;
    STDMETHODIMP GetExternal(IDispatch** ppDispatch) override;
    STDMETHODIMP TranslateUrl(DWORD dwTranslate, LPWSTR pchURLIn, LPWSTR* ppchURLOut) override;
    STDMETHODIMP FilterDataObject(IDataObject* pDO, IDataObject** ppDORet) override;

    // IDispatch of DWebBrowserEvents2
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

private:
    ~CHtmlViewSite() override = default;

    void* QueryExtraInterface(REFIID iid) override;
    void OnBeforeNavigate2(DISPPARAMS& params);

    CHtmlView* m_pView;
    Microsoft::WRL::ComPtr<IConnectionPoint> m_pEvents;
    DWORD m_dwEventsCookie = 0;
};
