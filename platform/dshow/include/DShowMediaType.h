// Media-type records: deep copies with their format blocks, and reading a
// format block only within its stated size.
#pragma once

#include <dshow.h>

#include <cstring>

// Frees the format block and the unknown of a media type; the record stays.
void FreeMediaType(AM_MEDIA_TYPE& type);
// Frees a media type allocated with CoTaskMemAlloc, its format block included.
void DeleteMediaType(AM_MEDIA_TYPE* type);
// A deep copy into a record that holds nothing yet; E_OUTOFMEMORY leaves it without format.
HRESULT CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source);
// A deep copy allocated with CoTaskMemAlloc, as enumerators hand them out; null on failure.
AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* source);

// Whether every GUID that the pattern sets (not GUID_NULL) equals the type's.
bool MediaTypeMatchesPattern(const AM_MEDIA_TYPE& type, const AM_MEDIA_TYPE& pattern);

// The first sizeof(T) bytes of the format block of that format type into a
// zeroed T; a shorter block gives its bytes followed by zeros. Returns the
// number of bytes copied: 0 when the format type differs or there is no block.
template <class T>
ULONG CopyFormatPrefix(const AM_MEDIA_TYPE& type, REFGUID formatType, T& out)
{
    std::memset(&out, 0, sizeof(T));
    if (type.formattype != formatType || !type.pbFormat || type.cbFormat == 0)
        return 0;
    const ULONG size = type.cbFormat < sizeof(T) ? type.cbFormat : static_cast<ULONG>(sizeof(T));
    std::memcpy(&out, type.pbFormat, size);
    return size;
}

// The format block as a T when it has that format type and holds a whole T; else null.
template <class T>
const T* FormatBlockAs(const AM_MEDIA_TYPE& type, REFGUID formatType)
{
    if (type.formattype != formatType || !type.pbFormat || type.cbFormat < sizeof(T))
        return nullptr;
    return reinterpret_cast<const T*>(type.pbFormat);
}

// A media type that owns its format block and copies deeply.
class CMediaType : public AM_MEDIA_TYPE
{
public:
    CMediaType();
    // Deep copies; throw std::bad_alloc when the format block cannot be copied.
    CMediaType(const AM_MEDIA_TYPE& type);
    CMediaType(const CMediaType& other);
    CMediaType(CMediaType&& other) noexcept;
    ~CMediaType();
    CMediaType& operator=(const CMediaType& other);
    CMediaType& operator=(CMediaType&& other) noexcept;

    // Replaces the record with a deep copy; E_OUTOFMEMORY keeps it empty.
    HRESULT Set(const AM_MEDIA_TYPE& type);
    // Replaces the format block with a copy of the bytes.
    HRESULT SetFormat(REFGUID formatType, const void* data, ULONG size);
    // Back to an empty record.
    void Clear();

private:
    void MoveFrom(CMediaType& other) noexcept;
};
