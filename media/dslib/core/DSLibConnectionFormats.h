// The media types that one output pin offers, its pin kind and its
// preferred type.
#pragma once

#include "DShowCritSec.h"
#include "DShowMediaType.h"

#include <vector>

// Decided from the pin's first media type.
enum DSLibPinKind : int {
    DSLIB_PIN_NONE = -1,
    DSLIB_PIN_VIDEO = 0,
    DSLIB_PIN_AUDIO = 1,
    DSLIB_PIN_TEXT = 2,
    DSLIB_PIN_DVD_SUBPICTURE = 3,
};

// A video format that a preferred type should have.
struct DSLibPreferredFormat
{
    GUID subtype = GUID_NULL;
    GUID formatType = FORMAT_VideoInfo;
    char name[40] = {};
};

class CDSLibConnectionFormats
{
public:
    CDSLibConnectionFormats() = default;
    CDSLibConnectionFormats(const CDSLibConnectionFormats& other);
    CDSLibConnectionFormats& operator=(const CDSLibConnectionFormats& other);
    virtual ~CDSLibConnectionFormats() = default;

    // Reads the types of an output pin: S_OK; S_FALSE for an input pin
    // (nothing loaded); E_FAIL when it offers none; E_POINTER for null.
    virtual HRESULT LoadFormats(IPin* pin);
    DSLibPinKind GetKind();
    // The type at the preferred index, or null; valid while the list is unchanged.
    const AM_MEDIA_TYPE* GetPreferredType();

    static DSLibPinKind KindOf(const AM_MEDIA_TYPE& type);

protected:
    // Under the lock.
    void ClearFormats();

    mutable CCritSec m_lock;

private:
    HRESULT ChoosePreferredType();

    std::vector<CMediaType> m_types;
    size_t m_preferredIndex = 0;
    DSLibPinKind m_kind = DSLIB_PIN_NONE;
    std::vector<DSLibPreferredFormat> m_preferredFormats;
};
