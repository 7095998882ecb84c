// The private interface of the "FLV Encoder" filter: its settings arrive as
// the property-set XML text of a QVM2x2FLVEncoderDoc.
#pragma once

#include <objbase.h>

// {BF496285-29A0-4F8F-81DC-A540A8A5E3C0}
inline constexpr IID IID_IFlvEncoderConfig = {
    0xBF496285, 0x29A0, 0x4F8F, {0x81, 0xDC, 0xA5, 0x40, 0xA8, 0xA5, 0xE3, 0xC0}};

struct IFlvEncoderConfig : public IUnknown
{
    // Slot 3: the settings document; E_INVALIDARG when it cannot be read.
    // Takes effect at the next start of streaming.
    virtual HRESULT STDMETHODCALLTYPE SetConfiguration(LPCWSTR xml) = 0;
};
