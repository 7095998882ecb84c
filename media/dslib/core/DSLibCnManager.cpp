/*
 * Keeps published pins in the order they were added and resolves a kind and index to an entry by
 * scanning that order. Public methods take the list lock, and FindPin relies on it being held,
 * since its result points into the vector.
 */
#include "DSLibCnManager.h"

namespace {

bool IsPublishedKind(int kind)
{
    return kind >= DSLIB_PIN_VIDEO && kind <= DSLIB_PIN_DVD_SUBPICTURE;
}

}  // namespace

CDSLibCnPin* CDSLibCnManager::FindPin(int kind, int index)
{
    if (!IsPublishedKind(kind) || index < 0)
        return nullptr;
    // The index drops only on entries of the wanted kind. For kinds 0, 1, 0 and a request for kind
    // 0, index 1, the first entry lowers it to 0, the second is skipped and the third is returned.
    for (CDSLibCnPin& pin : m_pins)
        if (pin.GetKind() == kind && index-- == 0)
            return &pin;
    return nullptr;
}

IPin* CDSLibCnManager::GetPin(int kind, int index)
{
    CAutoLock lock(m_lock);
    CDSLibCnPin* pin = FindPin(kind, index);
    return pin ? pin->GetPin() : nullptr;
}

const AM_MEDIA_TYPE* CDSLibCnManager::GetPinMediaType(int kind, int index)
{
    CAutoLock lock(m_lock);
    CDSLibCnPin* pin = FindPin(kind, index);
    return pin ? pin->GetPreferredType() : nullptr;
}

bool CDSLibCnManager::IsPinEnabled(int kind, int index)
{
    CAutoLock lock(m_lock);
    CDSLibCnPin* pin = FindPin(kind, index);
    return pin && pin->IsEnabled();
}

int CDSLibCnManager::GetPinCount(int kind)
{
    CAutoLock lock(m_lock);
    if (kind == -1)
        return static_cast<int>(m_pins.size());
    if (!IsPublishedKind(kind))
        return 0;
    int count = 0;
    for (CDSLibCnPin& pin : m_pins)
        if (pin.GetKind() == kind)
            ++count;
    return count;
}

HRESULT CDSLibCnManager::AddPin(CDSLibCnPin pin)
{
    CAutoLock lock(m_lock);
    m_pins.push_back(std::move(pin));
    return S_OK;
}

void CDSLibCnManager::ClearPins()
{
    CAutoLock lock(m_lock);
    m_pins.clear();
}

void CDSLibCnManager::EnableOnly(int kind, int index)
{
    CAutoLock lock(m_lock);
    // One lock spans both steps, so IsPinEnabled cannot see the kind with its pins all disabled
    // midway.
    for (CDSLibCnPin& pin : m_pins)
        if (pin.GetKind() == kind)
            pin.SetEnabled(false);
    if (CDSLibCnPin* chosen = FindPin(kind, index))
        chosen->SetEnabled(true);
}
