// The browser's OLE container: creation, in-place activation and closing.
#include "HtmlViewSite.h"

using Microsoft::WRL::ComPtr;

// Each step needs the one before it. A failure returns at once with *ppBrowser null, and whatever
// was already set up stays in the members.
HRESULT CHtmlViewSite::CreateBrowser(IWebBrowser2** ppBrowser)
{
    *ppBrowser = nullptr;
    HRESULT hr = ::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&m_pObject));
    if (FAILED(hr))
        return hr;
    // The site is set before activation, since the browser asks its client site for the in-place
    // interfaces while it activates.
    hr = m_pObject->SetClientSite(this);
    if (FAILED(hr))
        return hr;
    ::GetClientRect(m_hWnd, &m_rect);
    hr = ActivateInPlace();
    if (FAILED(hr))
        return hr;

    ComPtr<IConnectionPointContainer> pContainer;
    hr = m_pObject.As(&pContainer);
    // From here hr carries the first failure past the remaining steps, so Advise runs just when
    // the connection point was found.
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
    ::GetClientRect(m_hWnd, &m_rect);
    m_pInPlaceObject->SetObjectRects(&m_rect, &m_rect);
}

HRESULT CHtmlViewSite::TranslateBrowserAccelerator(MSG* pMsg)
{
    // S_FALSE tells the caller that the message was not taken and still needs its normal handling.
    return m_pActiveObject != nullptr ? m_pActiveObject->TranslateAccelerator(pMsg) : S_FALSE;
}

void CHtmlViewSite::Detach()
{
    // The sink is disconnected before the browser is closed, so closing raises no events here. A
    // zero cookie means that no connection was made.
    if (m_pEvents != nullptr && m_dwEventsCookie != 0)
        m_pEvents->Unadvise(m_dwEventsCookie);
    m_pEvents.Reset();
    m_dwEventsCookie = 0;
    CloseObject();
    m_pView = nullptr;
}

void* CHtmlViewSite::QueryExtraInterface(REFIID iid)
{
    if (iid == IID_IDocHostUIHandler)
        return static_cast<IDocHostUIHandler*>(this);
    // DWebBrowserEvents2 is a dispinterface, so both IIDs are answered with the same IDispatch
    // pointer.
    if (iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2)
        return static_cast<DWebBrowserEvents2*>(this);
    return nullptr;
}
