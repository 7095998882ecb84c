// One pin that a source or preview publishes, with its formats, an enabled
// flag and the caller's number for it.
#pragma once

#include "DSLibConnectionFormats.h"
#include "DShowComPtr.h"

class CDSLibCnPin : public CDSLibConnectionFormats
{
public:
    CDSLibCnPin() = default;
    // Copies take their own reference on the pin and deep copies of the types.
    CDSLibCnPin(const CDSLibCnPin& other);
    CDSLibCnPin& operator=(const CDSLibCnPin& other);

    // Takes over the caller's reference on the pin, enables the record, keeps
    // the value and loads the pin's formats; S_OK whatever the load gave.
    HRESULT Attach(IPin* pin, int attachValue);
    // Releases the pin and empties the formats.
    void Reset();

    // Without a new reference.
    IPin* GetPin() const { return m_pin.Get(); }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    int GetAttachValue() const { return m_attachValue; }

private:
    ComPtr<IPin> m_pin;
    bool m_enabled = true;
    int m_attachValue = -1;
};
