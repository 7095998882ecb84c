// What the three visualisation controls share: the control base, the last
// block of samples that SendArray gave, and its layout.
#pragma once

#include "OleControl.h"

#include <vector>

class VisualizationControl : public OleControl
{
public:
    using OleControl::OleControl;

protected:
    // Keeps the block (none for an empty VARIANT) and repaints.
    HRESULT TakeSamples(VARIANT* samples);
    HRESULT SetLayout(LONG frequency, LONG channels);
    HRESULT SetChannels(LONG channels);
    HRESULT SetFrequency(LONG frequency);

    const std::vector<short>& Samples() const { return m_samples; }
    LONG Channels() const { return m_channels; }
    LONG Frequency() const { return m_frequency; }

private:
    std::vector<short> m_samples;
    LONG m_channels = 2;
    LONG m_frequency = 44100;
};

// Stores value into field when it lies within [low, high], else E_INVALIDARG.
template <class T>
HRESULT PutInRange(T& field, T value, LONG low, LONG high)
{
    if (static_cast<LONG>(value) < low || static_cast<LONG>(value) > high)
        return E_INVALIDARG;
    field = value;
    return S_OK;
}

template <class T>
HRESULT GetValue(const T& field, T* value)
{
    if (!value)
        return E_POINTER;
    *value = field;
    return S_OK;
}
