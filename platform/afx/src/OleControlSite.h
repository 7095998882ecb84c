// The container side of an ActiveX control hosted by a CWnd: the in-place
// site with the control site and the ambient properties. Reference counted;
// the CWnd holds one reference, the control others until it is closed.
#pragma once

#include "OleInPlaceSite.h"

#include <afxwnd.h>

class COleControlSite final : public COleInPlaceSite, public IOleControlSite, public IDispatch
{
public:
    // The control goes into hWndParent at rect (client coordinates).
    COleControlSite(HWND hWndParent, const RECT& rect)
        : COleInPlaceSite(hWndParent, rect, ::GetAncestor(hWndParent, GA_ROOT))
    {
    }

    // Creates the control, hands it this site and activates it in place;
    // its window on success. A control without a window is refused.
    HRESULT CreateControl(REFCLSID clsid, HWND* phWnd);
    // Deactivates, closes and releases the control; the control destroys its window.
    void CloseControl() { CloseObject(); }
    IUnknown* GetControlUnknown() const { return m_pObject.Get(); }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override { return COleInPlaceSite::QueryInterface(iid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return COleInPlaceSite::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return COleInPlaceSite::Release(); }

    // IOleControlSite
    STDMETHODIMP OnControlInfoChanged() override;
    STDMETHODIMP LockInPlaceActive(BOOL fLock) override;
    STDMETHODIMP GetExtendedControl(IDispatch** ppDisp) override;
    STDMETHODIMP TransformCoords(POINTL* pPtlHimetric, POINTF* pPtfContainer, DWORD dwFlags) override;
    STDMETHODIMP TranslateAccelerator(MSG* pMsg, DWORD grfModifiers) override;
    STDMETHODIMP OnFocus(BOOL fGotFocus) override;
    STDMETHODIMP ShowPropertyFrame() override;
    using COleInPlaceSite::TranslateAccelerator;

    // IDispatch: the ambient properties
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

private:
    ~COleControlSite() override = default;

    void* QueryExtraInterface(REFIID iid) override;
};
