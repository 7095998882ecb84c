// The private interface of the "PW Test Renderer" filter.
#pragma once

#include <dshow.h>

// {42225D2E-DEAF-4421-9D88-890BB51314CA}
inline constexpr CLSID CLSID_DSLibTestRenderer = {
    0x42225D2E, 0xDEAF, 0x4421, {0x9D, 0x88, 0x89, 0x0B, 0xB5, 0x13, 0x14, 0xCA}};

// {C7C07D69-CAD5-4B6A-A1B9-728E54B4E672}
inline constexpr IID IID_IDSLibTestRendererControl = {
    0xC7C07D69, 0xCAD5, 0x4B6A, {0xA1, 0xB9, 0x72, 0x8E, 0x54, 0xB4, 0xE6, 0x72}};

struct IDSLibTestRendererControl : public IUnknown
{
    // Slot 3: a type that the renderer takes (major type, subtype and format
    // type compared; GUID_NULL matches any). Without added types it takes any.
    virtual HRESULT STDMETHODCALLTYPE AddAcceptedType(const AM_MEDIA_TYPE* type) = 0;
    // Slot 4: the samples and bytes received since the filter was made.
    virtual HRESULT STDMETHODCALLTYPE GetReceived(LONGLONG* samples, LONGLONG* bytes) = 0;
};
