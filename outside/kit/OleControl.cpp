/*
 * Implements the OLE side of a visual control: hosting, in-place activation, drawing and change
 * notices, while derived classes supply the painting and mouse handling. A show verb leads through
 * DoVerb to ActivateInPlace, which negotiates with the host's site and creates a child window.
 * WindowProc ties that window to its control and alone keeps m_window and the module-wide window
 * count right as windows come and go. InPlaceDeactivate is the common way back, used by Close, the
 * destructor and failed activations. Painting reaches Paint either through the window or through
 * the host's call to Draw.
 */
#include "OleControl.h"

#include "ComModule.h"

namespace {

const wchar_t kWindowClass[] = L"NctKitControlWindow";
// Windows of the module's controls that exist.
int g_windowCount = 0;

// Takes the pointer by reference so that a member is null afterwards and a second call does
// nothing.
template <class T>
void ReleaseAndClear(T*& p)
{
    if (p) {
        p->Release();
        p = nullptr;
    }
}

}  // namespace

OleControl::OleControl(IUnknown* outer, const CLSID& clsid) : CUnknown(outer), m_clsid(clsid)
{
}

// The window goes first, because it stores a plain pointer to this object and must not receive
// messages after it is gone.
OleControl::~OleControl()
{
    InPlaceDeactivate();
    ReleaseAndClear(m_viewSink);
    ReleaseAndClear(m_adviseHolder);
    ReleaseAndClear(m_clientSite);
}

// Where one interface extends another, a single pointer answers for both, as IViewObject2 does for
// IViewObject. IOleWindow is a base of two interfaces here, so one of them is chosen for it. Other
// ids go to CUnknown.
HRESULT STDMETHODCALLTYPE OleControl::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IOleObject)
        return GetInterface(static_cast<IOleObject*>(this), ppv);
    if (riid == IID_IOleInPlaceObject || riid == IID_IOleWindow)
        return GetInterface(static_cast<IOleInPlaceObject*>(this), ppv);
    if (riid == IID_IOleInPlaceActiveObject)
        return GetInterface(static_cast<IOleInPlaceActiveObject*>(this), ppv);
    if (riid == IID_IOleControl)
        return GetInterface(static_cast<IOleControl*>(this), ppv);
    if (riid == IID_IViewObject || riid == IID_IViewObject2)
        return GetInterface(static_cast<IViewObject2*>(this), ppv);
    if (riid == IID_IPersist || riid == IID_IPersistStreamInit)
        return GetInterface(static_cast<IPersistStreamInit*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE OleControl::SetClientSite(IOleClientSite* site)
{
    // The new site is referenced before the old one is released, so setting the same site again
    // cannot drop its last reference.
    if (site)
        site->AddRef();
    ReleaseAndClear(m_clientSite);
    m_clientSite = site;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE OleControl::GetClientSite(IOleClientSite** site)
{
    if (!site)
        return E_POINTER;
    *site = m_clientSite;
    if (m_clientSite)
        m_clientSite->AddRef();
    return S_OK;
}

// The save option is ignored. Advise sinks hear of the closing after the window is gone.
HRESULT STDMETHODCALLTYPE OleControl::Close(DWORD)
{
    InPlaceDeactivate();
    if (m_adviseHolder)
        m_adviseHolder->SendOnClose();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE OleControl::GetMoniker(DWORD, DWORD, IMoniker** moniker)
{
    if (moniker)
        *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE OleControl::GetClipboardData(DWORD, IDataObject** data)
{
    if (data)
        *data = nullptr;
    return E_NOTIMPL;
}

// All the showing verbs lead to the same activation; there is no separate UI-active state. Hiding
// keeps the window and the site, so a later show verb only makes the window visible again.
HRESULT STDMETHODCALLTYPE OleControl::DoVerb(LONG verb, LPMSG, IOleClientSite* activeSite, LONG, HWND parent,
                                             LPCRECT position)
{
    switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_OPEN:
    case OLEIVERB_INPLACEACTIVATE:
    case OLEIVERB_UIACTIVATE:
        return ActivateInPlace(activeSite, parent, position);
    case OLEIVERB_HIDE:
        if (m_window)
            ShowWindow(m_window, SW_HIDE);
        return S_OK;
    default:
        return OLEOBJ_S_INVALIDVERB;
    }
}

HRESULT STDMETHODCALLTYPE OleControl::EnumVerbs(IEnumOLEVERB** verbs)
{
    if (verbs)
        *verbs = nullptr;
    return OLEOBJ_E_NOVERBS;
}

HRESULT STDMETHODCALLTYPE OleControl::GetUserClassID(CLSID* clsid)
{
    return GetClassID(clsid);
}

HRESULT STDMETHODCALLTYPE OleControl::GetUserType(DWORD, LPOLESTR* type)
{
    if (type)
        *type = nullptr;
    // Tells the host to look the name up in the registry.
    return OLE_S_USEREG;
}

HRESULT STDMETHODCALLTYPE OleControl::SetExtent(DWORD aspect, SIZEL* size)
{
    if (!size)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    // Only remembered for GetExtent; the window's size changes through SetObjectRects.
    m_extent = *size;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE OleControl::GetExtent(DWORD aspect, SIZEL* size)
{
    if (!size)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    *size = m_extent;
    return S_OK;
}

// The holder is created with the first connection, so the other advise methods must expect it to
// be null.
HRESULT STDMETHODCALLTYPE OleControl::Advise(IAdviseSink* sink, DWORD* connection)
{
    if (!m_adviseHolder) {
        const HRESULT hr = CreateOleAdviseHolder(&m_adviseHolder);
        if (FAILED(hr))
            return hr;
    }
    return m_adviseHolder->Advise(sink, connection);
}

HRESULT STDMETHODCALLTYPE OleControl::Unadvise(DWORD connection)
{
    return m_adviseHolder ? m_adviseHolder->Unadvise(connection) : OLE_E_NOCONNECTION;
}

HRESULT STDMETHODCALLTYPE OleControl::EnumAdvise(IEnumSTATDATA** advise)
{
    if (!advise)
        return E_POINTER;
    *advise = nullptr;
    // Without a holder this succeeds with a null enumerator, meaning no connections.
    return m_adviseHolder ? m_adviseHolder->EnumAdvise(advise) : S_OK;
}

HRESULT STDMETHODCALLTYPE OleControl::GetMiscStatus(DWORD, DWORD* status)
{
    if (!status)
        return E_POINTER;
    *status = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE |
              OLEMISC_SETCLIENTSITEFIRST;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE OleControl::GetWindow(HWND* window)
{
    if (!window)
        return E_POINTER;
    *window = m_window;
    // Fails while no window exists, though the output is still set to null.
    return m_window ? S_OK : E_FAIL;
}

// Can be called in any state: each part acts only on what exists. The site's deactivation notice
// follows the window's destruction.
HRESULT STDMETHODCALLTYPE OleControl::InPlaceDeactivate()
{
    if (m_window) {
        // WM_NCDESTROY arrives before this call returns, so the window count tested below has
        // already dropped.
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    // The class goes with the last window, so that it never outlives the module.
    if (g_windowCount == 0)
        UnregisterClassW(kWindowClass, ComModuleHandle());
    if (m_inPlaceSite) {
        m_inPlaceSite->OnInPlaceDeactivate();
        ReleaseAndClear(m_inPlaceSite);
    }
    return S_OK;
}

// The position is in the parent window's coordinates: left 10 and right 110 give a width of 100.
// The clipping rectangle is not used.
HRESULT STDMETHODCALLTYPE OleControl::SetObjectRects(LPCRECT position, LPCRECT)
{
    if (!position)
        return E_POINTER;
    if (m_window) {
        MoveWindow(m_window, position->left, position->top, position->right - position->left,
                   position->bottom - position->top, TRUE);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE OleControl::GetControlInfo(CONTROLINFO* info)
{
    if (!info)
        return E_POINTER;
    info->hAccel = nullptr;
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

// Draws without needing a window when the host gives bounds. Without bounds the window's client
// area is used, and with neither the call fails.
HRESULT STDMETHODCALLTYPE OleControl::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds,
                                           LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR)
{
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (!dc)
        return E_INVALIDARG;
    RECT area{};
    if (bounds)
        area = {bounds->left, bounds->top, bounds->right, bounds->bottom};
    else if (!m_window || !GetClientRect(m_window, &area))
        return E_INVALIDARG;
    Paint(dc, area);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE OleControl::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colors)
{
    if (colors)
        *colors = nullptr;
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE OleControl::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink)
{
    // There is room for one view sink: a new one replaces the old, and null removes it. The
    // reference is taken first in case both are the same.
    if (sink)
        sink->AddRef();
    ReleaseAndClear(m_viewSink);
    m_viewSink = sink;
    m_viewAspects = aspects;
    m_viewFlags = flags;
    return S_OK;
}

// Each output is optional. A returned sink carries a reference that the caller must release.
HRESULT STDMETHODCALLTYPE OleControl::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink)
{
    if (aspects)
        *aspects = m_viewAspects;
    if (flags)
        *flags = m_viewFlags;
    if (sink) {
        *sink = m_viewSink;
        if (m_viewSink)
            m_viewSink->AddRef();
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE OleControl::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size)
{
    return GetExtent(aspect, size);
}

HRESULT STDMETHODCALLTYPE OleControl::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = m_clsid;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE OleControl::GetSizeMax(ULARGE_INTEGER* size)
{
    if (!size)
        return E_POINTER;
    size->QuadPart = 0;
    return S_OK;
}

// Covers both ways of being shown: the window is marked for repainting without an erase, and a
// host that draws the view itself is notified. The index -1 stands for the whole view.
void OleControl::Invalidate()
{
    if (m_window)
        InvalidateRect(m_window, nullptr, FALSE);
    if (m_viewSink)
        m_viewSink->OnViewChange(DVASPECT_CONTENT, -1);
}

// Asks the site, tells it of the activation, finds parent and position, then creates the window. A
// control that already has a window is just shown. Once the site has been told, each failure goes
// through InPlaceDeactivate, so that its activation notice is matched by a deactivation.
HRESULT OleControl::ActivateInPlace(IOleClientSite* activeSite, HWND parent, LPCRECT position)
{
    if (m_window) {
        ShowWindow(m_window, SW_SHOW);
        return S_OK;
    }
    // The site passed with the verb comes before the stored one.
    IOleClientSite* site = activeSite ? activeSite : m_clientSite;
    RECT area = position ? *position : RECT{};
    if (site && SUCCEEDED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&m_inPlaceSite)))) {
        if (m_inPlaceSite->CanInPlaceActivate() != S_OK) {
            // Released directly, because the site has not been told of an activation that would
            // need undoing.
            ReleaseAndClear(m_inPlaceSite);
            return E_FAIL;
        }
        m_inPlaceSite->OnInPlaceActivate();
        HWND siteWindow = nullptr;
        // The site's window replaces the caller's parent, which serves only when there is no site
        // or it gives no window.
        if (SUCCEEDED(m_inPlaceSite->GetWindow(&siteWindow)))
            parent = siteWindow;
        IOleInPlaceFrame* frame = nullptr;
        IOleInPlaceUIWindow* document = nullptr;
        RECT clip{};
        OLEINPLACEFRAMEINFO frameInfo{};
        frameInfo.cb = sizeof(frameInfo);
        // Also overwrites the area, so the site's position wins over the caller's. The frame and
        // document pointers come with references that are given back at once.
        if (SUCCEEDED(m_inPlaceSite->GetWindowContext(&frame, &document, &area, &clip, &frameInfo))) {
            ReleaseAndClear(frame);
            ReleaseAndClear(document);
        }
    }
    if (!parent) {
        InPlaceDeactivate();
        return E_INVALIDARG;
    }
    const HINSTANCE module = ComModuleHandle();
    // Only the first window registers the class; later ones share it until the count returns to
    // zero.
    if (g_windowCount == 0) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = module;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kWindowClass;
        RegisterClassExW(&windowClass);
    }
    // The object travels as the creation parameter and WindowProc sets m_window from it, so the
    // result is read from the member. If creation fails later on, WM_NCDESTROY has cleared it
    // again.
    CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, area.left, area.top,
                    area.right - area.left, area.bottom - area.top, parent, nullptr, module, this);
    if (!m_window) {
        InPlaceDeactivate();
        return E_FAIL;
    }
    return S_OK;
}

void OleControl::PaintWindow()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_window, &paint);
    RECT area{};
    GetClientRect(m_window, &area);
    // Drawn off screen first, so that frequent updates do not flicker.
    HDC memory = CreateCompatibleDC(dc);
    // An empty client area still gets a bitmap of 1 by 1 pixel.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, area.right > 0 ? area.right : 1, area.bottom > 0 ? area.bottom : 1);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    Paint(memory, area);
    BitBlt(dc, 0, 0, area.right, area.bottom, memory, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while selected into a device context, so the previous one goes
    // back first.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(m_window, &paint);
}

LRESULT CALLBACK OleControl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Links window and control before the remaining creation messages arrive. A message that comes
    // earlier finds a null pointer, hence the tests below.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        static_cast<OleControl*>(create->lpCreateParams)->m_window = window;
        ++g_windowCount;
    }
    auto* control = reinterpret_cast<OleControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    // Also reached when the parent window is destroyed and takes this one with it, so the member
    // is cleared and the count lowered here rather than in InPlaceDeactivate.
    case WM_NCDESTROY: {
        if (control && control->m_window == window)
            control->m_window = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        --g_windowCount;
        break;
    }
    case WM_ERASEBKGND:
        // Claims the background as erased: painting covers the whole client area, and a separate
        // erase would flicker.
        return 1;
    case WM_PAINT:
        if (control && control->m_window == window) {
            control->PaintWindow();
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        if (control)
            control->OnMouseMessage(message, wParam, lParam);
        // Mouse messages stop here, so default handling such as the context menu message after a
        // right click does not take place.
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
