/*
 * Manages the memory behind AM_MEDIA_TYPE: the format block from the COM task allocator and the
 * reference in pUnk. The free functions work on plain structures, and CMediaType wraps them so
 * that each object owns its block and releases it when destroyed. Copies are deep, while moves
 * hand over the pointers and leave the source empty.
 */
#include "DShowMediaType.h"

#include <new>

namespace {

// Frees nothing, so it is meant for raw memory or for a type whose resources are already released
// or handed over.
void ZeroType(AM_MEDIA_TYPE& type)
{
    std::memset(&type, 0, sizeof(type));
}

}  // namespace

// Releases what the type owns but not the structure itself; major type and subtype stay. The
// pointers are nulled, so a second call finds nothing to free.
void FreeMediaType(AM_MEDIA_TYPE& type)
{
    if (type.pbFormat)
        CoTaskMemFree(type.pbFormat);
    type.pbFormat = nullptr;
    type.cbFormat = 0;
    type.formattype = GUID_NULL;
    if (type.pUnk)
        type.pUnk->Release();
    type.pUnk = nullptr;
}

void DeleteMediaType(AM_MEDIA_TYPE* type)
{
    if (!type)
        return;
    FreeMediaType(*type);
    CoTaskMemFree(type);
}

// Overwrites the target without freeing its old contents, so it must own nothing beforehand.
HRESULT CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source)
{
    if (!target || !source)
        return E_POINTER;
    *target = *source;
    if (target->pUnk)
        target->pUnk->AddRef();
    if (source->cbFormat && source->pbFormat) {
        target->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(source->cbFormat));
        if (!target->pbFormat) {
            // Leaves a consistent target that may still hold the pUnk reference, which the caller
            // frees.
            target->cbFormat = 0;
            return E_OUTOFMEMORY;
        }
        std::memcpy(target->pbFormat, source->pbFormat, source->cbFormat);
    } else {
        target->pbFormat = nullptr;
        target->cbFormat = 0;
    }
    return S_OK;
}

AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* source)
{
    auto* type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (!type)
        return nullptr;
    if (FAILED(CopyMediaType(type, source))) {
        DeleteMediaType(type);
        return nullptr;
    }
    return type;
}

// GUID_NULL is a wildcard in the pattern but not in the type: a type with a null subtype fails a
// pattern that names one.
bool MediaTypeMatchesPattern(const AM_MEDIA_TYPE& type, const AM_MEDIA_TYPE& pattern)
{
    if (pattern.majortype != GUID_NULL && pattern.majortype != type.majortype)
        return false;
    if (pattern.subtype != GUID_NULL && pattern.subtype != type.subtype)
        return false;
    if (pattern.formattype != GUID_NULL && pattern.formattype != type.formattype)
        return false;
    return true;
}

CMediaType::CMediaType()
{
    ZeroType(*this);
}

CMediaType::CMediaType(const AM_MEDIA_TYPE& type)
{
    // Set begins by freeing the old contents, so the fields must not be random memory.
    ZeroType(*this);
    if (FAILED(Set(type)))
        throw std::bad_alloc();
}

CMediaType::CMediaType(const CMediaType& other) : CMediaType(static_cast<const AM_MEDIA_TYPE&>(other))
{
}

CMediaType::CMediaType(CMediaType&& other) noexcept
{
    ZeroType(*this);
    MoveFrom(other);
}

CMediaType::~CMediaType()
{
    FreeMediaType(*this);
}

CMediaType& CMediaType::operator=(const CMediaType& other)
{
    if (this != &other) {
        // The copy is made first, so if it throws, this object keeps its old value.
        CMediaType copy(other);
        Clear();
        MoveFrom(copy);
    }
    return *this;
}

CMediaType& CMediaType::operator=(CMediaType&& other) noexcept
{
    if (this != &other) {
        Clear();
        MoveFrom(other);
    }
    return *this;
}

HRESULT CMediaType::Set(const AM_MEDIA_TYPE& type)
{
    // Clear would otherwise wipe the source before it is copied.
    if (&type == this)
        return S_OK;
    Clear();
    const HRESULT hr = CopyMediaType(this, &type);
    if (FAILED(hr))
        Clear();
    return hr;
}

HRESULT CMediaType::SetFormat(REFGUID formatType, const void* data, ULONG size)
{
    // The new block is filled before the old one is freed, so data may point into the current
    // format, and a failed allocation changes nothing. With size 0 the type ends up without a
    // block.
    BYTE* block = nullptr;
    if (size) {
        block = static_cast<BYTE*>(CoTaskMemAlloc(size));
        if (!block)
            return E_OUTOFMEMORY;
        std::memcpy(block, data, size);
    }
    if (pbFormat)
        CoTaskMemFree(pbFormat);
    pbFormat = block;
    cbFormat = size;
    formattype = formatType;
    return S_OK;
}

void CMediaType::Clear()
{
    FreeMediaType(*this);
    ZeroType(*this);
}

void CMediaType::MoveFrom(CMediaType& other) noexcept
{
    static_cast<AM_MEDIA_TYPE&>(*this) = other;
    // Without this both objects would free the same block. The target must already be empty, or
    // its own block would leak.
    ZeroType(other);
}
