/*
 * Carries 16-bit samples into and out of the VARIANT that a Variant owns.
 */
#include "NctObjects.h"

#include "SampleArray.h"

namespace nctfiletest {

Variant::Variant(const std::vector<int16_t>& samples)
{
    // The destructor clears the value, so it must be a valid empty VARIANT before the conversion
    // can fail.
    VariantInit(&m_value);
    SamplesToVariant(samples.data(), samples.size(), &m_value);
}

std::vector<int16_t> Variant::Samples() const
{
    std::vector<short> samples;
    SamplesFromVariant(&m_value, samples);
    return std::vector<int16_t>(samples.begin(), samples.end());
}

}  // namespace nctfiletest
