// Hosting an ActiveX control: creation, in-place activation, the sites and
// the ambient properties that controls ask their container for.
#include "OleControlSite.h"

#include <olectl.h>

using Microsoft::WRL::ComPtr;

// Creates the control, initializes it and activates it. The order of InitNew and SetClientSite
// depends on the control, which says in its status bits what it needs. After a failure the object
// can still be held in m_pObject, so CloseControl is what lets go of it.
HRESULT COleControlSite::CreateControl(REFCLSID clsid, HWND* phWnd)
{
    *phWnd = nullptr;
    HRESULT hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&m_pObject));
    if (FAILED(hr))
        return hr;

    // The result of GetMiscStatus is ignored: a control that reports nothing leaves the zero,
    // which means that the site is set after InitNew.
    DWORD dwMiscStatus = 0;
    m_pObject->GetMiscStatus(DVASPECT_CONTENT, &dwMiscStatus);
    // Such a control wants its site during initialization, for example to read the ambient
    // properties in InitNew.
    const bool bSiteFirst = (dwMiscStatus & OLEMISC_SETCLIENTSITEFIRST) != 0;
    if (bSiteFirst && FAILED(hr = m_pObject->SetClientSite(this)))
        return hr;
    // A control without IPersistStreamInit is accepted and simply skips InitNew.
    ComPtr<IPersistStreamInit> pInit;
    if (SUCCEEDED(m_pObject.As(&pInit)) && FAILED(hr = pInit->InitNew()))
        return hr;
    if (!bSiteFirst && FAILED(hr = m_pObject->SetClientSite(this)))
        return hr;

    hr = ActivateInPlace();
    if (FAILED(hr))
        return hr;
    // Activation can succeed without a window, but the caller needs one, so that case becomes
    // E_FAIL with a null handle.
    if (m_pInPlaceObject == nullptr || FAILED(m_pInPlaceObject->GetWindow(phWnd)) || *phWnd == nullptr) {
        *phWnd = nullptr;
        return E_FAIL;
    }
    return S_OK;
}

// Each cast selects the base whose method table fits the requested interface; returning plain this
// would give the wrong one. Null means that the interface is not among these.
void* COleControlSite::QueryExtraInterface(REFIID iid)
{
    if (iid == IID_IOleControlSite)
        return static_cast<IOleControlSite*>(this);
    if (iid == IID_IDispatch)
        return static_cast<IDispatch*>(this);
    return nullptr;
}

STDMETHODIMP COleControlSite::OnControlInfoChanged()
{
    return S_OK;
}

// Accepts the request but records no lock.
STDMETHODIMP COleControlSite::LockInPlaceActive(BOOL)
{
    return S_OK;
}

STDMETHODIMP COleControlSite::GetExtendedControl(IDispatch** ppDisp)
{
    *ppDisp = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP COleControlSite::TransformCoords(POINTL*, POINTF*, DWORD)
{
    return E_NOTIMPL;
}

STDMETHODIMP COleControlSite::TranslateAccelerator(MSG*, DWORD)
{
    // S_FALSE tells the control that the container did not use the keystroke.
    return S_FALSE;
}

STDMETHODIMP COleControlSite::OnFocus(BOOL)
{
    return S_OK;
}

STDMETHODIMP COleControlSite::ShowPropertyFrame()
{
    return E_NOTIMPL;
}

STDMETHODIMP COleControlSite::GetTypeInfoCount(UINT* pctinfo)
{
    *pctinfo = 0;
    return S_OK;
}

STDMETHODIMP COleControlSite::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    *ppTInfo = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP COleControlSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    // Names are not resolved: controls ask for ambient properties by their standard DISPIDs, which
    // Invoke handles.
    return E_NOTIMPL;
}

// Answers reads of a fixed set of ambient properties. Writes and method calls are refused as
// unknown members.
STDMETHODIMP COleControlSite::Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS*, VARIANT* pVarResult,
                                     EXCEPINFO*, UINT*)
{
    if ((wFlags & DISPATCH_PROPERTYGET) == 0)
        return DISP_E_MEMBERNOTFOUND;
    if (pVarResult == nullptr)
        return E_POINTER;
    ::VariantInit(pVarResult);
    switch (dispIdMember) {
    // True means that the control is running, not being edited in a designer.
    case DISPID_AMBIENT_USERMODE:
        pVarResult->vt = VT_BOOL;
        pVarResult->boolVal = VARIANT_TRUE;
        return S_OK;
    // The container's interface responds, and the control should draw neither hatching nor grab
    // handles.
    case DISPID_AMBIENT_UIDEAD:
    case DISPID_AMBIENT_SHOWHATCHING:
    case DISPID_AMBIENT_SHOWGRABHANDLES:
        pVarResult->vt = VT_BOOL;
        pVarResult->boolVal = VARIANT_FALSE;
        return S_OK;
    // The colours are read from the system at each request, so a changed colour scheme shows up
    // the next time the control asks.
    case DISPID_AMBIENT_BACKCOLOR:
        pVarResult->vt = VT_I4;
        pVarResult->lVal = static_cast<LONG>(::GetSysColor(COLOR_BTNFACE));
        return S_OK;
    case DISPID_AMBIENT_FORECOLOR:
        pVarResult->vt = VT_I4;
        pVarResult->lVal = static_cast<LONG>(::GetSysColor(COLOR_BTNTEXT));
        return S_OK;
    case DISPID_AMBIENT_LOCALEID:
        pVarResult->vt = VT_I4;
        pVarResult->lVal = static_cast<LONG>(::GetThreadLocale());
        return S_OK;
    default:
        // Refusing an unknown property lets the control fall back to its own default.
        return DISP_E_MEMBERNOTFOUND;
    }
}
