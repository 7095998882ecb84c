/*
 * Copies 16-bit samples out of and into the one-dimensional SAFEARRAY of a VARIANT. Both ways the
 * data is copied while SafeArrayAccessData holds the array locked, so neither side keeps a pointer
 * into the other's memory.
 */
#include "SampleArray.h"

#include <cstring>

HRESULT SamplesFromVariant(const VARIANT* v, std::vector<short>& samples)
{
    // Cleared first, so a failure leaves no samples from before the call.
    samples.clear();
    if (!v)
        return E_POINTER;
    if (V_VT(v) == (VT_BYREF | VT_VARIANT))
        return SamplesFromVariant(V_VARIANTREF(v), samples);
    if (V_VT(v) == VT_EMPTY || V_VT(v) == VT_NULL)
        return S_OK;
    SAFEARRAY* array = nullptr;
    if (V_VT(v) == (VT_ARRAY | VT_I2))
        array = V_ARRAY(v);
    else if (V_VT(v) == (VT_BYREF | VT_ARRAY | VT_I2))
        array = *V_ARRAYREF(v);
    else
        return DISP_E_TYPEMISMATCH;
    if (!array)
        return S_OK;
    if (SafeArrayGetDim(array) != 1)
        return DISP_E_TYPEMISMATCH;
    LONG lower = 0;
    // Stays an empty range if the bounds cannot be read.
    LONG upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    if (upper < lower)
        return S_OK;
    void* data = nullptr;
    const HRESULT hr = SafeArrayAccessData(array, &data);
    if (FAILED(hr))
        return hr;
    // The lower bound need not be 0: bounds 1 to 4 give 4 samples.
    samples.resize(static_cast<size_t>(upper - lower) + 1);
    std::memcpy(samples.data(), data, samples.size() * sizeof(short));
    SafeArrayUnaccessData(array);
    return S_OK;
}

HRESULT SamplesToVariant(const short* samples, size_t count, VARIANT* v)
{
    if (!v)
        return E_POINTER;
    VariantInit(v);
    SAFEARRAY* array = SafeArrayCreateVector(VT_I2, 0, static_cast<ULONG>(count));
    if (!array)
        return E_OUTOFMEMORY;
    if (count > 0) {
        void* data = nullptr;
        const HRESULT hr = SafeArrayAccessData(array, &data);
        if (FAILED(hr)) {
            SafeArrayDestroy(array);
            return hr;
        }
        std::memcpy(data, samples, count * sizeof(short));
        SafeArrayUnaccessData(array);
    }
    // Set only after the copy, so a failure leaves v empty; from here on the caller frees the
    // array with VariantClear.
    V_VT(v) = VT_ARRAY | VT_I2;
    V_ARRAY(v) = array;
    return S_OK;
}
