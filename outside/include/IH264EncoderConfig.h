// The private interface of the "H264 Encoder" filter: its settings arrive as
// the property-set XML text of a QVM2x2PropertyAVCProfile.
#pragma once

#include <objbase.h>

// {872BA198-578D-472D-B91A-A2CD7F0168C2}
inline constexpr IID IID_IH264EncoderConfig = {
    0x872BA198, 0x578D, 0x472D, {0xB9, 0x1A, 0xA2, 0xCD, 0x7F, 0x01, 0x68, 0xC2}};

// Values of the document's eRateControlMode.
inline constexpr long kAvcRateAverageBitrate = 0;
inline constexpr long kAvcRateConstantQuantizer = 100;
inline constexpr long kAvcRateConstantQuality = 200;
inline constexpr long kAvcRateFirstPass = 300;
inline constexpr long kAvcRateSecondPass = 400;

struct IH264EncoderConfig : public IUnknown
{
    // Slot 3: the settings document; E_INVALIDARG when it cannot be read.
    // Takes effect at the next start of streaming.
    virtual HRESULT STDMETHODCALLTYPE SetConfiguration(BSTR xml) = 0;
};
