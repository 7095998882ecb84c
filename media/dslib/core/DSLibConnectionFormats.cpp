/*
 * Loads a pin's media types, derives the pin kind from the first one and then picks a preferred
 * index. That order matters because the choice depends on the kind. Reloading clears the types,
 * kind and index but keeps the table of preferred video formats.
 */
#include "DSLibConnectionFormats.h"

#include "DSLibEnumerate.h"

#include <cstring>

namespace {

DSLibPreferredFormat Preferred(REFGUID subtype, const char* name)
{
    DSLibPreferredFormat format;
    format.subtype = subtype;
    format.formatType = FORMAT_VideoInfo;
    // At most 39 characters are copied into the zeroed 40-byte array, so the name stays
    // terminated.
    std::strncpy(format.name, name, sizeof(format.name) - 1);
    return format;
}

}  // namespace

CDSLibConnectionFormats::CDSLibConnectionFormats(const CDSLibConnectionFormats& other)
{
    *this = other;
}

CDSLibConnectionFormats& CDSLibConnectionFormats::operator=(const CDSLibConnectionFormats& other)
{
    if (this == &other)
        return *this;
    CAutoLock sourceLock(other.m_lock);
    CAutoLock lock(m_lock);
    m_types = other.m_types;
    m_preferredIndex = other.m_preferredIndex;
    m_kind = other.m_kind;
    m_preferredFormats = other.m_preferredFormats;
    return *this;
}

DSLibPinKind CDSLibConnectionFormats::KindOf(const AM_MEDIA_TYPE& type)
{
    // Sub-pictures also carry the video major type, so this test must precede the general video
    // one.
    if (type.majortype == MEDIATYPE_Video && type.subtype == MEDIASUBTYPE_DVD_SUBPICTURE)
        return DSLIB_PIN_DVD_SUBPICTURE;
    if (type.majortype == MEDIATYPE_Interleaved || type.majortype == MEDIATYPE_Video ||
        type.majortype == MEDIATYPE_AnalogVideo)
        return DSLIB_PIN_VIDEO;
    if (type.majortype == MEDIATYPE_Audio || type.majortype == MEDIATYPE_AnalogAudio)
        return DSLIB_PIN_AUDIO;
    if (type.majortype == MEDIATYPE_Text)
        return DSLIB_PIN_TEXT;
    return DSLIB_PIN_NONE;
}

void CDSLibConnectionFormats::ClearFormats()
{
    m_types.clear();
    m_kind = DSLIB_PIN_NONE;
    m_preferredIndex = 0;
}

HRESULT CDSLibConnectionFormats::LoadFormats(IPin* pin)
{
    CAutoLock lock(m_lock);
    ClearFormats();
    if (!pin)
        return E_POINTER;
    const HRESULT hr = DSLibForEachOutputMediaType(pin, [&](const AM_MEDIA_TYPE& type) {
        m_types.emplace_back(type);
        return false;
    });
    // S_FALSE for an input pin leaves here too, with the kind still DSLIB_PIN_NONE.
    if (hr != S_OK)
        return hr;
    if (m_types.empty())
        return E_FAIL;
    m_kind = KindOf(m_types.front());
    ChoosePreferredType();
    return S_OK;
}

HRESULT CDSLibConnectionFormats::ChoosePreferredType()
{
    m_preferredIndex = 0;
    // Index 0 stands for non-video pins and for lists with no alternative.
    if (m_types.empty() || m_kind != DSLIB_PIN_VIDEO || m_types.size() == 1)
        return S_FALSE;
    if (m_preferredFormats.empty()) {
        m_preferredFormats.push_back(Preferred(MEDIASUBTYPE_YUY2, "YUY2"));
        m_preferredFormats.push_back(Preferred(MEDIASUBTYPE_YV12, "YV12"));
        m_preferredFormats.push_back(Preferred(MEDIASUBTYPE_RGB24, "RGB24"));
    }
    // The outer loop follows preference, not the pin's order. If the pin offers RGB24 and then
    // YV12, both with FORMAT_VideoInfo, YUY2 finds nothing and YV12 wins at index 1. A matching
    // subtype with another format type is passed over.
    for (const DSLibPreferredFormat& preferred : m_preferredFormats)
        for (size_t i = 0; i < m_types.size(); ++i)
            if (m_types[i].subtype == preferred.subtype && m_types[i].formattype == preferred.formatType) {
                m_preferredIndex = i;
                return S_OK;
            }
    return S_FALSE;
}

DSLibPinKind CDSLibConnectionFormats::GetKind()
{
    CAutoLock lock(m_lock);
    return m_kind;
}

const AM_MEDIA_TYPE* CDSLibConnectionFormats::GetPreferredType()
{
    CAutoLock lock(m_lock);
    // An empty list has index 0 and size 0, so the test fails and null is returned.
    return m_preferredIndex < m_types.size() ? &m_types[m_preferredIndex] : nullptr;
}
