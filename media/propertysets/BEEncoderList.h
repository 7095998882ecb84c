// The codec list that the audio and video settings share: an owning list of
// encoder settings objects with the active codec as its choice, direct stream
// copy, and the lock that guards them. The list fills itself on demand:
// asking for a codec's settings by class name creates them.
#pragma once

#include "PSBoolProp.h"
#include "PSPropertiesVector.h"

#include <mutex>

class CBECmEncoderList : public CPSPropertiesVector
{
public:
    CPSPropertiesVectorImpl vEncoders;
    PROP_BOOL bDirectStream;

    // Each under the lock, on the codec list.
    CPSDOM* GetItem(long index) override;
    long GetCount() override;
    long GetDefaultIndex() override;
    long GetChoice() override;
    HRESULT SetChoice(long index) override;
    HRESULT SetItemVisible(LPCSTR name, bool flag, long mode) override;
    HRESULT SetItemChangeable(LPCSTR name, bool flag, long mode) override;
    // The item found; when there is none and mode is not 1 (display name), a
    // new object of class name appended. The choice stays.
    CPSDOM* FindItem(LPCSTR name, long occurrence, long mode) override;
    // Chooses the item found: S_OK. Else a new object of class name is appended
    // and chosen: E_OUTOFMEMORY when none is made, E_FAIL when it cannot be
    // appended.
    HRESULT SelectItem(LPCSTR name, long occurrence, long mode) override;
    HRESULT RemoveAll() override;
    HRESULT RemoveAt(long index) override;

protected:
    typedef std::lock_guard<std::recursive_mutex> Lock;

    CBECmEncoderList();
    ~CBECmEncoderList() = default;

    // SelectItem without taking the lock.
    HRESULT SelectOrCreate(LPCSTR name, long occurrence, long mode);
    // Copies direct stream and appends copies of other's codecs with its
    // choice; the caller holds the lock.
    void CopyListFrom(CBECmEncoderList& other);

    std::recursive_mutex m_lock;
};
