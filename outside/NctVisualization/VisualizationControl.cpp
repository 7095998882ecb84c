/*
 * Checks or converts what the visualisation controls are given before storing any of it, so a
 * failed call leaves the earlier samples and layout in place.
 */
#include "VisualizationControl.h"

#include "SampleArray.h"

HRESULT VisualizationControl::TakeSamples(VARIANT* samples)
{
    std::vector<short> block;
    const HRESULT hr = SamplesFromVariant(samples, block);
    if (FAILED(hr))
        return hr;
    m_samples = std::move(block);
    Invalidate();
    return S_OK;
}

HRESULT VisualizationControl::SetLayout(LONG frequency, LONG channels)
{
    if (frequency <= 0 || channels < 1 || channels > 8)
        return E_INVALIDARG;
    m_frequency = frequency;
    m_channels = channels;
    return S_OK;
}

HRESULT VisualizationControl::SetChannels(LONG channels)
{
    // The stored rate goes through the same check as the new count.
    return SetLayout(m_frequency, channels);
}

HRESULT VisualizationControl::SetFrequency(LONG frequency)
{
    return SetLayout(frequency, m_channels);
}
