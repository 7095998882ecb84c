// Sample arrays as the NCT interfaces pass them: a VARIANT holding a
// SAFEARRAY of 16-bit samples (VT_ARRAY | VT_I2), maybe by reference.
#pragma once

#include <oaidl.h>

#include <cstdint>
#include <vector>

namespace nctfile {

// The SAFEARRAY of a sample array VARIANT; null when it holds none (empty
// VARIANT). Throws AudioFileError for anything else.
SAFEARRAY* SampleArrayOf(VARIANT* samples);
std::vector<int16_t> SamplesOf(VARIANT* samples);
// A new array with the samples into *out (cleared first).
HRESULT PutSamples(const std::vector<int16_t>& samples, VARIANT* out);

// The elements of a sample array, locked while the object lives.
class SampleAccess
{
public:
    explicit SampleAccess(SAFEARRAY* array);
    ~SampleAccess();
    SampleAccess(const SampleAccess&) = delete;
    SampleAccess& operator=(const SampleAccess&) = delete;

    int16_t* Data() const { return m_data; }
    size_t Count() const { return m_count; }

private:
    SAFEARRAY* m_array;
    int16_t* m_data = nullptr;
    size_t m_count = 0;
};

}  // namespace nctfile
