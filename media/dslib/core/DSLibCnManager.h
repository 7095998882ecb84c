// The list of pins that a source or preview publishes, queried by pin kind
// (0 video, 1 audio, 2 text, 3 DVD sub-picture) and index.
#pragma once

#include "DSLibCnPin.h"

#include <vector>

class IDSLibCnManager
{
public:
    // The index-th pin of the kind (0 to 3), without a new reference; null when none.
    virtual IPin* GetPin(int kind, int index) = 0;
    // That pin's preferred type, or null; valid while the list is unchanged.
    virtual const AM_MEDIA_TYPE* GetPinMediaType(int kind, int index) = 0;
    // The entry's enabled flag; false when there is no such entry.
    virtual bool IsPinEnabled(int kind, int index) = 0;
    // Pins of kind 0 to 3; -1 counts all; any other kind gives 0.
    virtual int GetPinCount(int kind) = 0;
    virtual ~IDSLibCnManager() = default;
};

class CDSLibCnManager : public IDSLibCnManager
{
public:
    IPin* GetPin(int kind, int index) override;
    const AM_MEDIA_TYPE* GetPinMediaType(int kind, int index) override;
    bool IsPinEnabled(int kind, int index) override;
    int GetPinCount(int kind) override;

    // Keeps a copy of the record.
    HRESULT AddPin(CDSLibCnPin pin);
    // Empties the list, releasing every pin.
    void ClearPins();
    // Disables every pin of the kind and enables its index-th one (none for
    // an index outside the kind's pins).
    void EnableOnly(int kind, int index);

private:
    // Under the lock: the index-th entry of the kind, or null.
    CDSLibCnPin* FindPin(int kind, int index);

    CCritSec m_lock;
    std::vector<CDSLibCnPin> m_pins;
};

// The stream pins of a file source.
class CDSLibBaseFileSourcePinsList : public CDSLibCnManager
{
};
