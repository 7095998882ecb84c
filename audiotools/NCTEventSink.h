// The IDispatch that receives the events of an NCT object and hands each to
// its owner by dispatch id. It lives inside its page or panel, so COM's
// references do not count.
#pragma once

#include <afx.h>

#include <oaidl.h>

class NCTEventSink : public IDispatch
{
public:
    // The advise cookie while not connected.
    static constexpr DWORD kNotConnected = 0xFEFEFEFE;

    NCTEventSink(const NCTEventSink&) = delete;
    NCTEventSink& operator=(const NCTEventSink&) = delete;

    const IID& EventsId() const { return m_eventsId; }

    // IUnknown: IUnknown, IDispatch and the events interface.
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    DWORD m_dwCookie = kNotConnected;

protected:
    explicit NCTEventSink(const IID& eventsId) : m_eventsId(eventsId) {}
    ~NCTEventSink() = default;

    // One event; the default ignores it.
    virtual void OnNctEvent(DISPID dispId, const DISPPARAMS& params);
    // Argument n (in call order) as a 32-bit number; 0 when missing or not a number.
    static LONG EventArgument(const DISPPARAMS& params, UINT n);
    // Unadvises from the object's events when connected; the cookie becomes kNotConnected.
    void Disconnect(IUnknown* pObject);

private:
    const IID m_eventsId;
};
