// The COM-style base of the media library's objects: a non-delegating
// IUnknown whose count never governs the lifetime. Each object is created
// with new by its owner and deleted by it; references handed out by a query
// neither keep it alive nor destroy it.
#pragma once

#include "DShowUnknown.h"

class CDSLibBaseObject : public INonDelegatingUnknown
{
public:
    // A null outer unknown makes the object its own owner.
    explicit CDSLibBaseObject(IUnknown* outer);
    virtual ~CDSLibBaseObject() = default;
    CDSLibBaseObject(const CDSLibBaseObject&) = delete;
    CDSLibBaseObject& operator=(const CDSLibBaseObject&) = delete;

    // IUnknown only; derived classes answer their own interfaces first.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    // The count plus one, at least 1.
    ULONG STDMETHODCALLTYPE NonDelegatingAddRef() override;
    // Never frees the object; returns at least 1.
    ULONG STDMETHODCALLTYPE NonDelegatingRelease() override;

    IUnknown* GetOwner() const { return m_outer; }
    const char* GetObjectName() const { return m_name; }

private:
    IUnknown* m_outer;
    char m_name[128];
    volatile LONG m_refCount = 0;
};
