// The browser's OLE container: creation, in-place activation and the client
// site, in-place site and frame.
#include "HtmlViewSite.h"

#include <ocidl.h>

using Microsoft::WRL::ComPtr;

HRESULT CHtmlViewSite::CreateBrowser(IWebBrowser2** ppBrowser)
{
    *ppBrowser = nullptr;
    HRESULT hr = ::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&m_pObject));
    if (FAILED(hr))
        return hr;
    hr = m_pObject->SetClientSite(this);
    if (FAILED(hr))
        return hr;
    RECT rect;
    ::GetClientRect(m_hWnd, &rect);
    hr = m_pObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, m_hWnd, &rect);
    if (FAILED(hr))
        return hr;

    ComPtr<IConnectionPointContainer> pContainer;
    hr = m_pObject.As(&pContainer);
    if (SUCCEEDED(hr))
        hr = pContainer->FindConnectionPoint(DIID_DWebBrowserEvents2, &m_pEvents);
    if (SUCCEEDED(hr))
        hr = m_pEvents->Advise(static_cast<DWebBrowserEvents2*>(this), &m_dwEventsCookie);
    if (FAILED(hr))
        return hr;
    return m_pObject->QueryInterface(IID_PPV_ARGS(ppBrowser));
}

void CHtmlViewSite::Resize()
{
    if (m_pInPlaceObject == nullptr)
        return;
    RECT rect;
    ::GetClientRect(m_hWnd, &rect);
    m_pInPlaceObject->SetObjectRects(&rect, &rect);
}

HRESULT CHtmlViewSite::TranslateBrowserAccelerator(MSG* pMsg)
{
    return m_pActiveObject != nullptr ? m_pActiveObject->TranslateAccelerator(pMsg) : S_FALSE;
}

void CHtmlViewSite::Detach()
{
    if (m_pEvents != nullptr && m_dwEventsCookie != 0)
        m_pEvents->Unadvise(m_dwEventsCookie);
    m_pEvents.Reset();
    m_dwEventsCookie = 0;
    if (m_pInPlaceObject != nullptr)
        m_pInPlaceObject->InPlaceDeactivate();
    m_pInPlaceObject.Reset();
    m_pActiveObject.Reset();
    if (m_pObject != nullptr) {
        m_pObject->Close(OLECLOSE_NOSAVE);
        m_pObject->SetClientSite(nullptr);
    }
    m_pObject.Reset();
    m_pView = nullptr;
}

STDMETHODIMP CHtmlViewSite::QueryInterface(REFIID iid, void** ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOleClientSite)
        *ppv = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
        *ppv = static_cast<IOleInPlaceSite*>(this);
    else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
        *ppv = static_cast<IOleInPlaceFrame*>(this);
    else if (iid == IID_IDocHostUIHandler)
        *ppv = static_cast<IDocHostUIHandler*>(this);
    else if (iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2)
        *ppv = static_cast<DWebBrowserEvents2*>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CHtmlViewSite::AddRef()
{
    return static_cast<ULONG>(::InterlockedIncrement(&m_nRef));
}

STDMETHODIMP_(ULONG) CHtmlViewSite::Release()
{
    LONG nRef = ::InterlockedDecrement(&m_nRef);
    if (nRef == 0)
        delete this;
    return static_cast<ULONG>(nRef);
}

STDMETHODIMP CHtmlViewSite::SaveObject()
{
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::GetMoniker(DWORD, DWORD, IMoniker** ppmk)
{
    *ppmk = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CHtmlViewSite::GetContainer(IOleContainer** ppContainer)
{
    *ppContainer = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP CHtmlViewSite::ShowObject()
{
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::OnShowWindow(BOOL)
{
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::RequestNewObjectLayout()
{
    return E_NOTIMPL;
}

STDMETHODIMP CHtmlViewSite::GetWindow(HWND* phwnd)
{
    *phwnd = m_hWnd;
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::ContextSensitiveHelp(BOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP CHtmlViewSite::CanInPlaceActivate()
{
    return m_pView != nullptr ? S_OK : S_FALSE;
}

STDMETHODIMP CHtmlViewSite::OnInPlaceActivate()
{
    return m_pObject != nullptr ? m_pObject.As(&m_pInPlaceObject) : E_UNEXPECTED;
}

STDMETHODIMP CHtmlViewSite::OnUIActivate()
{
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                             LPRECT lprcPosRect, LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo)
{
    *ppFrame = this;
    AddRef();
    *ppDoc = nullptr;
    ::GetClientRect(m_hWnd, lprcPosRect);
    ::GetClientRect(m_hWnd, lprcClipRect);
    lpFrameInfo->fMDIApp = FALSE;
    lpFrameInfo->hwndFrame = m_hWnd;
    lpFrameInfo->haccel = nullptr;
    lpFrameInfo->cAccelEntries = 0;
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::Scroll(SIZE)
{
    return E_NOTIMPL;
}

STDMETHODIMP CHtmlViewSite::OnUIDeactivate(BOOL)
{
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::OnInPlaceDeactivate()
{
    m_pInPlaceObject.Reset();
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::DiscardUndoState()
{
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::DeactivateAndUndo()
{
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::OnPosRectChange(LPCRECT lprcPosRect)
{
    return m_pInPlaceObject != nullptr ? m_pInPlaceObject->SetObjectRects(lprcPosRect, lprcPosRect) : S_OK;
}

STDMETHODIMP CHtmlViewSite::GetBorder(LPRECT)
{
    return INPLACE_E_NOTOOLSPACE;
}

STDMETHODIMP CHtmlViewSite::RequestBorderSpace(LPCBORDERWIDTHS)
{
    return INPLACE_E_NOTOOLSPACE;
}

STDMETHODIMP CHtmlViewSite::SetBorderSpace(LPCBORDERWIDTHS)
{
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::SetActiveObject(IOleInPlaceActiveObject* pActiveObject, LPCOLESTR)
{
    m_pActiveObject = pActiveObject;
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS)
{
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::SetMenu(HMENU, HOLEMENU, HWND)
{
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::RemoveMenus(HMENU)
{
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::SetStatusText(LPCOLESTR)
{
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::EnableModeless(BOOL)
{
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::TranslateAccelerator(LPMSG, WORD)
{
    return S_FALSE;
}
