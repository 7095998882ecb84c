/*
 * Gives an event source an IDispatch to call and passes what arrives through Invoke to OnNctEvent.
 * Derived classes override that and read the arguments with EventArgument. The cookie stands for
 * the live connection, so Disconnect must run while both the sink and the object still exist.
 */
#include "NCTEventSink.h"

#include <ocidl.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

STDMETHODIMP NCTEventSink::QueryInterface(REFIID iid, void** ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == m_eventsId) {
        *ppv = static_cast<IDispatch*>(this);
        // No AddRef here, since the count is a constant and does not decide the sink's lifetime.
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP NCTEventSink::GetTypeInfoCount(UINT* pctinfo)
{
    *pctinfo = 0;
    return S_OK;
}

STDMETHODIMP NCTEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    *ppTInfo = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP NCTEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return DISP_E_UNKNOWNNAME;
}

STDMETHODIMP NCTEventSink::Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS* pDispParams, VARIANT*,
                                  EXCEPINFO*, UINT*)
{
    const DISPPARAMS none = {};
    OnNctEvent(dispIdMember, pDispParams != nullptr ? *pDispParams : none);
    return S_OK;
}

void NCTEventSink::OnNctEvent(DISPID, const DISPPARAMS&)
{
}

LONG NCTEventSink::EventArgument(const DISPPARAMS& params, UINT n)
{
    // Also keeps the unsigned index below from wrapping. With three arguments, n = 0 reads
    // rgvarg[2] and n = 2 reads rgvarg[0].
    if (n >= params.cArgs)
        return 0;
    VARIANT value;
    ::VariantInit(&value);
    // DISPPARAMS holds the arguments last first.
    VARIANT& argument = params.rgvarg[params.cArgs - 1 - n];
    if (FAILED(::VariantChangeType(&value, &argument, 0, VT_I4)))
        return 0;
    return value.lVal;
}

void NCTEventSink::Disconnect(IUnknown* pObject)
{
    if (m_dwCookie == kNotConnected)
        return;
    ComPtr<IConnectionPointContainer> pContainer;
    ComPtr<IConnectionPoint> pPoint;
    if (pObject != nullptr && SUCCEEDED(pObject->QueryInterface(IID_PPV_ARGS(&pContainer))) &&
        SUCCEEDED(pContainer->FindConnectionPoint(m_eventsId, &pPoint)))
        pPoint->Unadvise(m_dwCookie);
    // Cleared even when the object could not be reached, so a second call returns at once.
    m_dwCookie = kNotConnected;
}
