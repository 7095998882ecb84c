/*
 * Answers identity queries with the object's own unknown, even when an outer one was given, and
 * keeps the count with interlocked operations.
 */
#include "DSLibBaseObject.h"

#include <windows.h>

#include <cstring>

CDSLibBaseObject::CDSLibBaseObject(IUnknown* outer) : m_outer(outer ? outer : AsIdentityUnknown(this))
{
    std::memset(m_name, 0, sizeof(m_name));
    std::strcpy(m_name, "????");
}

HRESULT STDMETHODCALLTYPE CDSLibBaseObject::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown)
        return GetInterface(AsIdentityUnknown(this), ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CDSLibBaseObject::NonDelegatingAddRef()
{
    const LONG count = InterlockedIncrement(&m_refCount);
    return count < 1 ? 1 : static_cast<ULONG>(count);
}

ULONG STDMETHODCALLTYPE CDSLibBaseObject::NonDelegatingRelease()
{
    // Counts down to 0 and no further.
    LONG count = m_refCount;
    while (count > 0) {
        // The decrement is stored only if the count still equals the value last read; otherwise
        // the loop retries from the newer value in seen.
        const LONG seen = InterlockedCompareExchange(&m_refCount, count - 1, count);
        if (seen == count) {
            --count;
            break;
        }
        count = seen;
    }
    // From 3 this returns 2; from 1 the count becomes 0 but 1 is returned.
    return count < 1 ? 1 : static_cast<ULONG>(count);
}
