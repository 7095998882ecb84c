// The client site, in-place site and frame of a hosted OLE object.
#include "OleInPlaceSite.h"

using Microsoft::WRL::ComPtr;

HRESULT COleInPlaceSite::ActivateInPlace()
{
    // m_pObject must be set by now. The object calls this site back before DoVerb returns, for
    // instance for GetWindowContext, so the window and the rectangle must be set too.
    return m_pObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, m_hWnd, &m_rect);
}

void COleInPlaceSite::CloseObject()
{
    // The object leaves the window before it is closed, and lets go of this site before the last
    // pointer to it is dropped here. Site and object can hold references to each other, so without
    // SetClientSite(nullptr) both could stay alive. The destructor does none of this.
    if (m_pInPlaceObject != nullptr)
        m_pInPlaceObject->InPlaceDeactivate();
    m_pInPlaceObject.Reset();
    m_pActiveObject.Reset();
    if (m_pObject != nullptr) {
        m_pObject->Close(OLECLOSE_NOSAVE);
        m_pObject->SetClientSite(nullptr);
    }
    m_pObject.Reset();
}

STDMETHODIMP COleInPlaceSite::QueryInterface(REFIID iid, void** ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    // IUnknown goes through the same base each time, since COM compares objects by that pointer.
    // The casts name a base because several derive from IUnknown, and both the site and the frame
    // derive from IOleWindow.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite)
        *ppv = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite || iid == IID_IOleInPlaceSiteEx)
        *ppv = static_cast<IOleInPlaceSiteEx*>(this);
    else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
        *ppv = static_cast<IOleInPlaceFrame*>(this);
    else if ((*ppv = QueryExtraInterface(iid)) == nullptr)
        return E_NOINTERFACE;
    // Serves all the branches above, including the pointer from QueryExtraInterface, which comes
    // without a reference.
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) COleInPlaceSite::AddRef()
{
    return static_cast<ULONG>(::InterlockedIncrement(&m_nRef));
}

STDMETHODIMP_(ULONG) COleInPlaceSite::Release()
{
    // The count is kept in a local because the member is gone after delete. It starts at 1, the
    // creator's reference.
    LONG nRef = ::InterlockedDecrement(&m_nRef);
    if (nRef == 0)
        delete this;
    return static_cast<ULONG>(nRef);
}

STDMETHODIMP COleInPlaceSite::SaveObject()
{
    return S_OK;
}

STDMETHODIMP COleInPlaceSite::GetMoniker(DWORD, DWORD, IMoniker** ppmk)
{
    *ppmk = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP COleInPlaceSite::GetContainer(IOleContainer** ppContainer)
{
    *ppContainer = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP COleInPlaceSite::ShowObject()
{
    return S_OK;
}

STDMETHODIMP COleInPlaceSite::OnShowWindow(BOOL)
{
    return S_OK;
}

STDMETHODIMP COleInPlaceSite::RequestNewObjectLayout()
{
    return E_NOTIMPL;
}

STDMETHODIMP COleInPlaceSite::GetWindow(HWND* phwnd)
{
    *phwnd = m_hWnd;
    return S_OK;
}

STDMETHODIMP COleInPlaceSite::ContextSensitiveHelp(BOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP COleInPlaceSite::CanInPlaceActivate()
{
    return m_pObject != nullptr ? S_OK : S_FALSE;
}

STDMETHODIMP COleInPlaceSite::OnInPlaceActivate()
{
    // The pointer stored here is the one that later moves and deactivations go through. A failed
    // query is returned to the object as the answer to its activation.
    return m_pObject != nullptr ? m_pObject.As(&m_pInPlaceObject) : E_UNEXPECTED;
}

STDMETHODIMP COleInPlaceSite::OnUIActivate()
{
    return S_OK;
}

STDMETHODIMP COleInPlaceSite::GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                               LPRECT lprcPosRect, LPRECT lprcClipRect,
                                               LPOLEINPLACEFRAMEINFO lpFrameInfo)
{
    *ppFrame = this;
    // The caller releases the frame pointer. A null document window tells the object that it is
    // the same as the frame window.
    AddRef();
    *ppDoc = nullptr;
    *lprcPosRect = m_rect;
    ::GetClientRect(m_hWnd, lprcClipRect);
    lpFrameInfo->fMDIApp = FALSE;
    lpFrameInfo->hwndFrame = m_hWndFrame;
    lpFrameInfo->haccel = nullptr;
    lpFrameInfo->cAccelEntries = 0;
    return S_OK;
}

STDMETHODIMP COleInPlaceSite::Scroll(SIZE)
{
    return E_NOTIMPL;
}

STDMETHODIMP COleInPlaceSite::OnUIDeactivate(BOOL)
{
    m_pActiveObject.Reset();
    return S_OK;
}

STDMETHODIMP COleInPlaceSite::OnInPlaceDeactivate()
{
    m_pInPlaceObject.Reset();
    return S_OK;
}

STDMETHODIMP COleInPlaceSite::DiscardUndoState()
{
    return S_OK;
}

STDMETHODIMP COleInPlaceSite::DeactivateAndUndo()
{
    // Ends only the UI active state; the object stays active in place.
    return m_pInPlaceObject != nullptr ? m_pInPlaceObject->UIDeactivate() : S_OK;
}

STDMETHODIMP COleInPlaceSite::OnPosRectChange(LPCRECT lprcPosRect)
{
    // Kept so that a later GetWindowContext reports the new place. The same rectangle serves as
    // position and clip, so the object is shown whole.
    m_rect = *lprcPosRect;
    return m_pInPlaceObject != nullptr ? m_pInPlaceObject->SetObjectRects(lprcPosRect, lprcPosRect) : S_OK;
}

STDMETHODIMP COleInPlaceSite::OnInPlaceActivateEx(BOOL* pfNoRedraw, DWORD)
{
    if (pfNoRedraw != nullptr)
        *pfNoRedraw = FALSE;
    // Both forms of the notification end in OnInPlaceActivate, so the pointer is stored in one
    // place.
    return OnInPlaceActivate();
}

STDMETHODIMP COleInPlaceSite::OnInPlaceDeactivateEx(BOOL)
{
    return OnInPlaceDeactivate();
}

STDMETHODIMP COleInPlaceSite::RequestUIActivate()
{
    return S_OK;
}

STDMETHODIMP COleInPlaceSite::GetBorder(LPRECT)
{
    // Refuses tool space, so the object gets no room for toolbars in the frame.
    return INPLACE_E_NOTOOLSPACE;
}

STDMETHODIMP COleInPlaceSite::RequestBorderSpace(LPCBORDERWIDTHS)
{
    return INPLACE_E_NOTOOLSPACE;
}

STDMETHODIMP COleInPlaceSite::SetBorderSpace(LPCBORDERWIDTHS)
{
    return S_OK;
}

STDMETHODIMP COleInPlaceSite::SetActiveObject(IOleInPlaceActiveObject* pActiveObject, LPCOLESTR)
{
    // The smart pointer takes its own reference and releases the previous one; null just clears
    // it.
    m_pActiveObject = pActiveObject;
    return S_OK;
}

STDMETHODIMP COleInPlaceSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS)
{
    return S_OK;
}

STDMETHODIMP COleInPlaceSite::SetMenu(HMENU, HOLEMENU, HWND)
{
    return S_OK;
}

STDMETHODIMP COleInPlaceSite::RemoveMenus(HMENU)
{
    return S_OK;
}

STDMETHODIMP COleInPlaceSite::SetStatusText(LPCOLESTR)
{
    return S_OK;
}

STDMETHODIMP COleInPlaceSite::EnableModeless(BOOL)
{
    return S_OK;
}

STDMETHODIMP COleInPlaceSite::TranslateAccelerator(LPMSG, WORD)
{
    // S_FALSE tells the object that the frame did not use the keystroke.
    return S_FALSE;
}
