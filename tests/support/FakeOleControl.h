// A small in-process ActiveX control for tests, registered in the test's own
// process: it activates in place into a child window of its own and records
// what its container did. Controls with more interfaces derive from it.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <oleidl.h>
#include <wrl/client.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a fake control saw; it outlives the control.
struct FakeControlRecord
{
    std::vector<std::string> calls;  // "SetClientSite", "DoVerb", "InPlaceDeactivate", "Close", "SetClientSite(null)"
    bool userMode = false;           // the container's ambient user mode, asked at SetClientSite
    HWND hWnd = nullptr;             // the control's window while it is active
    bool destroyed = false;          // the last reference went
};

class FakeOleControl : public IOleObject, public IOleInPlaceObject
{
public:
    explicit FakeOleControl(std::shared_ptr<FakeControlRecord> record);
    FakeOleControl(const FakeOleControl&) = delete;
    FakeOleControl& operator=(const FakeOleControl&) = delete;

    // A failure that in-place activation answers instead of activating.
    HRESULT m_hrDoVerb = S_OK;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* pClientSite) override;
    STDMETHODIMP GetClientSite(IOleClientSite** ppClientSite) override;
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD dwSaveOption) override;
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG iVerb, LPMSG, IOleClientSite* pActiveSite, LONG, HWND, LPCRECT) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return S_OK; }
    STDMETHODIMP GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unadvise(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* pdwStatus) override;
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleWindow and IOleInPlaceObject
    STDMETHODIMP GetWindow(HWND* phwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override { return S_OK; }
    STDMETHODIMP SetObjectRects(LPCRECT lprcPosRect, LPCRECT) override;
    STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }

protected:
    virtual ~FakeOleControl();
    // The interfaces of a derived control (without a reference), null for none.
    virtual void* QueryMore(REFIID) { return nullptr; }

    std::shared_ptr<FakeControlRecord> m_record;

private:
    LONG m_nRef = 1;
    HWND m_hWnd = nullptr;
    Microsoft::WRL::ComPtr<IOleClientSite> m_pClientSite;
    Microsoft::WRL::ComPtr<IOleInPlaceSite> m_pInPlaceSite;
};

// A class id served by a factory of this process while the object lives.
class FakeClassRegistration
{
public:
    // create answers a new object with one reference, or null: then the class
    // answers REGDB_E_CLASSNOTREG, as one that is not registered (also over a
    // registered server of the same class id).
    FakeClassRegistration(REFCLSID clsid, std::function<IUnknown*()> create);
    ~FakeClassRegistration();
    FakeClassRegistration(const FakeClassRegistration&) = delete;
    FakeClassRegistration& operator=(const FakeClassRegistration&) = delete;

    HRESULT Result() const { return m_hr; }

private:
    DWORD m_dwCookie = 0;
    HRESULT m_hr = E_FAIL;
};
