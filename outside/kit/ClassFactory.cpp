/*
 * Makes COM objects through a create function and tells whether the module may be unloaded.
 * Factory and objects both start without references, so each is held by a temporary reference
 * while it is queried. The unload answer combines the count of living objects with the lock count
 * that LockServer changes.
 */
#include "ClassFactory.h"

#include <windows.h>

#include <new>

namespace {

volatile LONG g_serverLocks = 0;

class CClassFactory : public CUnknown, public IClassFactory
{
public:
    explicit CClassFactory(ModuleObjectCreator create) : CUnknown(nullptr), m_create(create) {}

    DSHOW_FORWARD_IUNKNOWN

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv && riid == IID_IClassFactory)
            return GetInterface(static_cast<IClassFactory*>(this), ppv);
        return CUnknown::NonDelegatingQueryInterface(riid, ppv);
    }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        // An aggregating owner may only ask for the inner identity.
        if (outer && riid != IID_IUnknown)
            return E_NOINTERFACE;
        // The reference taken around the query makes the outcome clean itself up: on success the
        // caller's reference remains, on failure the release drops the last one and the object
        // goes. The non-delegating calls are needed because, under aggregation, the ordinary ones
        // would reach the outer object.
        CUnknown* object = m_create(outer);
        if (!object)
            return E_OUTOFMEMORY;
        object->NonDelegatingAddRef();
        const HRESULT hr = object->NonDelegatingQueryInterface(riid, ppv);
        object->NonDelegatingRelease();
        return hr;
    }

    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        if (lock)
            InterlockedIncrement(&g_serverLocks);
        else
            InterlockedDecrement(&g_serverLocks);
        return S_OK;
    }

private:
    ModuleObjectCreator m_create;
};

}  // namespace

HRESULT GetModuleClassFactory(ModuleObjectCreator create, REFIID riid, void** ppv)
{
    auto* factory = new (std::nothrow) CClassFactory(create);
    if (!factory)
        return E_OUTOFMEMORY;
    factory->NonDelegatingAddRef();
    const HRESULT hr = factory->NonDelegatingQueryInterface(riid, ppv);
    factory->NonDelegatingRelease();
    return hr;
}

HRESULT ModuleCanUnloadNow()
{
    // The compare-exchange of 0 with 0 changes nothing; it serves as an atomic read of the lock
    // count.
    return CUnknown::ObjectCount() == 0 && InterlockedCompareExchange(&g_serverLocks, 0, 0) == 0 ? S_OK : S_FALSE;
}
