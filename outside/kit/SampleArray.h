// Sample arrays as the NCT interfaces pass them: a VARIANT holding a
// SAFEARRAY of 16-bit samples (VT_ARRAY | VT_I2), interleaved by channel.
#pragma once

#include <oaidl.h>

#include <vector>

// The samples of v (also by reference); an empty or null VARIANT gives
// none. DISP_E_TYPEMISMATCH for anything else.
HRESULT SamplesFromVariant(const VARIANT* v, std::vector<short>& samples);

// A new array of count samples into *v (which must hold nothing to free).
HRESULT SamplesToVariant(const short* samples, size_t count, VARIANT* v);
