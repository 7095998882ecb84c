/*
 * Plays an ActiveX control and its class factory, so that a container can be tested without a real
 * control. FakeClassRegistration puts a Factory into COM's class table, and the factory calls the
 * test's function for each object a container creates. The control then takes its site, activates
 * through DoVerb into a plain child window and leaves through InPlaceDeactivate, which Close also
 * uses. On the way it writes into a record shared with the test, which can still be read after the
 * control has deleted itself.
 */
#include "FakeOleControl.h"

#include <olectl.h>

using Microsoft::WRL::ComPtr;

namespace {

const char kWindowClass[] = "BravikFakeOleControl";

void RegisterWindowClass()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kWindowClass;
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    ::RegisterClassA(&wc);  // fails harmlessly when registered before
}

// Class object around the test's create function. It starts with one reference, which belongs to
// whoever made it, and the private destructor leaves Release as the only way to delete it.
class Factory final : public IClassFactory
{
public:
    explicit Factory(std::function<IUnknown*()> create) : m_create(std::move(create)) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override
    {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_nRef)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG n = ::InterlockedDecrement(&m_nRef);
        if (n == 0)
            delete this;
        return static_cast<ULONG>(n);
    }
    STDMETHODIMP CreateInstance(IUnknown* pOuter, REFIID iid, void** ppv) override
    {
        *ppv = nullptr;
        if (pOuter != nullptr)
            return CLASS_E_NOAGGREGATION;
        // The new object comes with one reference. QueryInterface adds the caller's own, so the
        // Release below gives up the first one; when the interface is refused, that same Release
        // destroys the object.
        IUnknown* pObject = m_create();
        if (pObject == nullptr)
            return REGDB_E_CLASSNOTREG;
        HRESULT hr = pObject->QueryInterface(iid, ppv);
        pObject->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    ~Factory() = default;
    LONG m_nRef = 1;
    std::function<IUnknown*()> m_create;
};

}  // namespace

FakeOleControl::FakeOleControl(std::shared_ptr<FakeControlRecord> record) : m_record(std::move(record))
{
    RegisterWindowClass();
}

FakeOleControl::~FakeOleControl()
{
    // Still set when the container let go of the control without deactivating it.
    if (m_hWnd != nullptr)
        ::DestroyWindow(m_hWnd);
    m_record->destroyed = true;
}

STDMETHODIMP FakeOleControl::QueryInterface(REFIID iid, void** ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    // Both bases derive from IUnknown, so the cast has to name one. Answering IUnknown through the
    // same base each time keeps the pointer equal, which COM uses to tell whether two interfaces
    // belong to one object.
    if (iid == IID_IUnknown || iid == IID_IOleObject)
        *ppv = static_cast<IOleObject*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject)
        *ppv = static_cast<IOleInPlaceObject*>(this);
    else
        *ppv = QueryMore(iid);
    // QueryMore hands out its pointer without a reference, so the AddRef below serves the derived
    // control's interfaces too.
    if (*ppv == nullptr)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) FakeOleControl::AddRef()
{
    return static_cast<ULONG>(::InterlockedIncrement(&m_nRef));
}

STDMETHODIMP_(ULONG) FakeOleControl::Release()
{
    LONG n = ::InterlockedDecrement(&m_nRef);
    if (n == 0)
        delete this;
    return static_cast<ULONG>(n);
}

STDMETHODIMP FakeOleControl::SetClientSite(IOleClientSite* pClientSite)
{
    m_record->calls.push_back(pClientSite != nullptr ? "SetClientSite" : "SetClientSite(null)");
    m_pClientSite = pClientSite;
    // Ambient properties are read through the site's IDispatch. A site without one, or one that
    // refuses the property, leaves userMode as it was.
    ComPtr<IDispatch> pAmbient;
    if (pClientSite != nullptr && SUCCEEDED(pClientSite->QueryInterface(IID_PPV_ARGS(&pAmbient)))) {
        DISPPARAMS none = {};
        VARIANT value;
        ::VariantInit(&value);
        if (SUCCEEDED(pAmbient->Invoke(DISPID_AMBIENT_USERMODE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value,
                                       nullptr, nullptr)))
            m_record->userMode = value.vt == VT_BOOL && value.boolVal == VARIANT_TRUE;
        ::VariantClear(&value);
    }
    return S_OK;
}

STDMETHODIMP FakeOleControl::GetClientSite(IOleClientSite** ppClientSite)
{
    *ppClientSite = m_pClientSite.Get();
    if (*ppClientSite != nullptr)
        (*ppClientSite)->AddRef();
    return S_OK;
}

STDMETHODIMP FakeOleControl::Close(DWORD)
{
    // Recorded before deactivating, so closing an active control reads "Close",
    // "InPlaceDeactivate", and closing an inactive one reads "Close" alone.
    m_record->calls.push_back("Close");
    return InPlaceDeactivate();
}

STDMETHODIMP FakeOleControl::DoVerb(LONG iVerb, LPMSG, IOleClientSite* pActiveSite, LONG, HWND, LPCRECT)
{
    // Recorded before any check, so verbs that are refused or made to fail show up as well.
    m_record->calls.push_back("DoVerb");
    if (iVerb != OLEIVERB_INPLACEACTIVATE)
        return E_NOTIMPL;
    if (FAILED(m_hrDoVerb))
        return m_hrDoVerb;
    // Already active: the window stays and the site is not told a second time.
    if (m_hWnd != nullptr)
        return S_OK;
    ComPtr<IOleInPlaceSite> pSite;
    HRESULT hr = pActiveSite != nullptr ? pActiveSite->QueryInterface(IID_PPV_ARGS(&pSite)) : E_INVALIDARG;
    if (FAILED(hr))
        return hr;
    // A site says no with S_FALSE, which SUCCEEDED would take for a yes.
    if (pSite->CanInPlaceActivate() != S_OK)
        return E_FAIL;
    pSite->OnInPlaceActivate();
    HWND hWndParent = nullptr;
    pSite->GetWindow(&hWndParent);
    ComPtr<IOleInPlaceFrame> pFrame;
    ComPtr<IOleInPlaceUIWindow> pDoc;
    RECT pos = {};
    RECT clip = {};
    OLEINPLACEFRAMEINFO info = {sizeof(info)};
    if (FAILED(hr = pSite->GetWindowContext(&pFrame, &pDoc, &pos, &clip, &info)))
        return hr;
    // The window is placed by the position rectangle alone; the clip rectangle is not used.
    m_hWnd = ::CreateWindowExA(0, kWindowClass, "", WS_CHILD | WS_CLIPSIBLINGS, pos.left, pos.top, pos.right - pos.left,
                               pos.bottom - pos.top, hWndParent, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    if (m_hWnd == nullptr)
        return E_FAIL;
    m_record->hWnd = m_hWnd;
    // Kept only once the window exists, because InPlaceDeactivate takes a held site as the sign of
    // an active control.
    m_pInPlaceSite = pSite;
    return S_OK;
}

STDMETHODIMP FakeOleControl::GetMiscStatus(DWORD, DWORD* pdwStatus)
{
    *pdwStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_RECOMPOSEONRESIZE;
    return S_OK;
}

STDMETHODIMP FakeOleControl::GetWindow(HWND* phwnd)
{
    *phwnd = m_hWnd;
    return m_hWnd != nullptr ? S_OK : E_FAIL;
}

STDMETHODIMP FakeOleControl::InPlaceDeactivate()
{
    // Makes a repeated call harmless: it neither records anything nor tells the site again.
    if (m_pInPlaceSite == nullptr)
        return S_OK;
    m_record->calls.push_back("InPlaceDeactivate");
    ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    m_record->hWnd = nullptr;
    // The member is emptied before the site is called, so a site that deactivates the control
    // again from its callback returns at the check above.
    ComPtr<IOleInPlaceSite> pSite = std::move(m_pInPlaceSite);
    pSite->OnInPlaceDeactivate();
    return S_OK;
}

STDMETHODIMP FakeOleControl::SetObjectRects(LPCRECT lprcPosRect, LPCRECT)
{
    if (m_hWnd != nullptr)
        ::MoveWindow(m_hWnd, lprcPosRect->left, lprcPosRect->top, lprcPosRect->right - lprcPosRect->left,
                     lprcPosRect->bottom - lprcPosRect->top, TRUE);
    return S_OK;
}

FakeClassRegistration::FakeClassRegistration(REFCLSID clsid, std::function<IUnknown*()> create)
{
    // COM holds its own reference while the class is registered, so ours can go at once. If
    // registering failed, that Release deletes the factory.
    auto* pFactory = new Factory(std::move(create));
    m_hr = ::CoRegisterClassObject(clsid, pFactory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_dwCookie);
    pFactory->Release();
}

FakeClassRegistration::~FakeClassRegistration()
{
    // The cookie means something only after a successful registration.
    if (SUCCEEDED(m_hr))
        ::CoRevokeClassObject(m_dwCookie);
}
