/*
 * Moves 16-bit samples between VARIANTs and C++ vectors. SampleArrayOf finds the SAFEARRAY,
 * SampleAccess locks it for as long as the object lives, and SamplesOf uses both to copy the
 * elements out; PutSamples goes the other way. The array found still belongs to its VARIANT.
 */
#include "SampleArray.h"

#include "AudioFileError.h"

#include <oleauto.h>

#include <algorithm>

namespace nctfile {

SAFEARRAY* SampleArrayOf(VARIANT* samples)
{
    if (samples == nullptr)
        throw AudioFileError(kErrorInvalidArgument, "No sample array was given.");
    // One level of VARIANT reference is followed; a second one would end in the default case.
    if (V_VT(samples) == (VT_BYREF | VT_VARIANT))
        samples = V_VARIANTREF(samples);
    switch (V_VT(samples)) {
    case VT_EMPTY:
        return nullptr;
    case VT_ARRAY | VT_I2:
        return V_ARRAY(samples);
    case VT_BYREF | VT_ARRAY | VT_I2:
        return *V_ARRAYREF(samples);
    default:
        throw AudioFileError(kErrorInvalidArgument, "The samples are not an array of 16-bit values.");
    }
}

std::vector<int16_t> SamplesOf(VARIANT* samples)
{
    SAFEARRAY* array = SampleArrayOf(samples);
    if (array == nullptr)
        return {};
    SampleAccess access(array);
    return std::vector<int16_t>(access.Data(), access.Data() + access.Count());
}

HRESULT PutSamples(const std::vector<int16_t>& samples, VARIANT* out)
{
    if (out == nullptr)
        return E_POINTER;
    // The new array is put into *out only when complete, so a failure below leaves no half-filled
    // array there.
    VariantClear(out);
    SAFEARRAY* array = SafeArrayCreateVector(VT_I2, 0, static_cast<ULONG>(samples.size()));
    if (array == nullptr)
        return E_OUTOFMEMORY;
    if (!samples.empty()) {
        void* data = nullptr;
        if (FAILED(SafeArrayAccessData(array, &data))) {
            SafeArrayDestroy(array);
            return E_FAIL;
        }
        std::copy(samples.begin(), samples.end(), static_cast<int16_t*>(data));
        SafeArrayUnaccessData(array);
    }
    // *out now owns the array; the caller frees it by clearing the VARIANT.
    V_VT(out) = VT_ARRAY | VT_I2;
    V_ARRAY(out) = array;
    return S_OK;
}

SampleAccess::SampleAccess(SAFEARRAY* array) : m_array(array)
{
    // Checked before the lock: the destructor does not run after a throw here, so it could not
    // unlock the array.
    if (SafeArrayGetDim(array) != 1)
        throw AudioFileError(kErrorInvalidArgument, "The sample array must have one dimension.");
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data)))
        throw AudioFileError(kErrorInvalidArgument, "The sample array cannot be read.");
    m_data = static_cast<int16_t*>(data);
    m_count = array->rgsabound[0].cElements;
}

SampleAccess::~SampleAccess()
{
    SafeArrayUnaccessData(m_array);
}

}  // namespace nctfile
