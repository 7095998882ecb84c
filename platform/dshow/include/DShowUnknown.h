// The non-delegating IUnknown pattern: an object's own IUnknown lives in
// INonDelegatingUnknown, and the IUnknown of each interface it implements
// forwards to the owner (the aggregating object, or the object itself).
#pragma once

#include <objbase.h>

// Same slot layout as IUnknown, so an object's INonDelegatingUnknown can be
// handed out as its identity IUnknown.
struct INonDelegatingUnknown
{
    virtual HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG STDMETHODCALLTYPE NonDelegatingAddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE NonDelegatingRelease() = 0;

protected:
    ~INonDelegatingUnknown() = default;
};

// The identity IUnknown of an object that implements INonDelegatingUnknown.
inline IUnknown* AsIdentityUnknown(INonDelegatingUnknown* object)
{
    return reinterpret_cast<IUnknown*>(object);
}

// Hands out an interface pointer with a new reference.
inline HRESULT GetInterface(IUnknown* p, void** ppv)
{
    *ppv = p;
    p->AddRef();
    return S_OK;
}

// The IUnknown methods of an implemented interface: all go to GetOwner().
#define DSHOW_FORWARD_IUNKNOWN                                                                                         \
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override                                         \
    {                                                                                                                  \
        return GetOwner()->QueryInterface(riid, ppv);                                                                  \
    }                                                                                                                  \
    ULONG STDMETHODCALLTYPE AddRef() override                                                                          \
    {                                                                                                                  \
        return GetOwner()->AddRef();                                                                                   \
    }                                                                                                                  \
    ULONG STDMETHODCALLTYPE Release() override                                                                         \
    {                                                                                                                  \
        return GetOwner()->Release();                                                                                  \
    }

// A reference-counted COM object that deletes itself at the last release.
// The live objects of a module are counted for its DllCanUnloadNow.
class CUnknown : public INonDelegatingUnknown
{
public:
    // A null outer unknown makes the object its own owner.
    explicit CUnknown(IUnknown* outer);
    virtual ~CUnknown();
    CUnknown(const CUnknown&) = delete;
    CUnknown& operator=(const CUnknown&) = delete;

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE NonDelegatingAddRef() override;
    ULONG STDMETHODCALLTYPE NonDelegatingRelease() override;

    IUnknown* GetOwner() const { return m_owner; }

    // Objects of this module that are alive.
    static LONG ObjectCount();

private:
    IUnknown* m_owner;
    volatile LONG m_refCount = 0;
};
