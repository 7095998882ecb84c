/*
 * Gives COM objects their own reference count and identity, and counts the living ones for the
 * whole module. Without an outer object, the object becomes its own owner.
 */
#include "DShowUnknown.h"

#include <windows.h>

namespace {
volatile LONG g_objectCount = 0;
}

CUnknown::CUnknown(IUnknown* outer) : m_owner(outer ? outer : AsIdentityUnknown(this))
{
    InterlockedIncrement(&g_objectCount);
}

CUnknown::~CUnknown()
{
    InterlockedDecrement(&g_objectCount);
}

HRESULT STDMETHODCALLTYPE CUnknown::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown)
        return GetInterface(AsIdentityUnknown(this), ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CUnknown::NonDelegatingAddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_refCount));
}

ULONG STDMETHODCALLTYPE CUnknown::NonDelegatingRelease()
{
    // Kept in a local because m_refCount no longer exists after the delete.
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

LONG CUnknown::ObjectCount()
{
    // Exchanging 0 for 0 changes nothing and serves as an atomic read.
    return InterlockedCompareExchange(&g_objectCount, 0, 0);
}
