/*
 * Adds the pin reference, flag and number to the copied formats, guarding them with the lock
 * inherited from the base.
 */
#include "DSLibCnPin.h"

CDSLibCnPin::CDSLibCnPin(const CDSLibCnPin& other) : CDSLibConnectionFormats(other)
{
    CAutoLock lock(other.m_lock);
    m_pin = other.m_pin;
    m_enabled = other.m_enabled;
    m_attachValue = other.m_attachValue;
}

CDSLibCnPin& CDSLibCnPin::operator=(const CDSLibCnPin& other)
{
    if (this == &other)
        return *this;
    CDSLibConnectionFormats::operator=(other);
    CAutoLock sourceLock(other.m_lock);
    CAutoLock lock(m_lock);
    m_pin = other.m_pin;
    m_enabled = other.m_enabled;
    m_attachValue = other.m_attachValue;
    return *this;
}

HRESULT CDSLibCnPin::Attach(IPin* pin, int attachValue)
{
    if (!pin)
        return E_POINTER;
    {
        CAutoLock lock(m_lock);
        m_pin = ComPtr<IPin>::Adopt(pin);
        m_enabled = true;
        m_attachValue = attachValue;
    }
    // LoadFormats takes the lock itself. If it fails, the pin stays attached with kind
    // DSLIB_PIN_NONE, so the manager cannot find it by kind.
    LoadFormats(pin);
    return S_OK;
}

void CDSLibCnPin::Reset()
{
    CAutoLock lock(m_lock);
    // The enabled flag and attach value keep their previous settings.
    m_pin.Reset();
    ClearFormats();
}
