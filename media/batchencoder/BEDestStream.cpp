/*
 * Holds one output stream's source stream id, mix flag and encoder settings, and publishes them as
 * named properties. Settings enter through BEHoldSettingsCopy, which jobs also use for their
 * format settings, so both setters give the same results.
 */
#include "BEDestStream.h"

#include "PSPropertyImpl.h"

namespace {
typedef std::lock_guard<std::recursive_mutex> Lock;
}

HRESULT BEHoldSettingsCopy(CKOBPSObjectContainer& container, CPSDOM* settings)
{
    // The container is emptied first in every case.
    const HRESULT hr = container.CloneInto(settings);
    // Null settings and settings without a class name keep the result CloneInto gave for them. For
    // other settings a failure of whatever kind is reported as E_OUTOFMEMORY.
    if (SUCCEEDED(hr) || !settings || settings->GetClassName().empty())
        return hr;
    return E_OUTOFMEMORY;
}

CDSLibBEDestStream::CDSLibBEDestStream(CDSLibBEDestStream& other) : CPSDOM(other)
{
    Lock lock(m_lock);
    lStreamID = other.lStreamID;
    ocStreamSettings.CopyFrom(other.ocStreamSettings);
    bMixIntoVideoStream = other.bMixIntoVideoStream;
}

HRESULT CDSLibBEDestStream::SetStreamSettings(CPSDOM* settings)
{
    Lock lock(m_lock);
    return BEHoldSettingsCopy(ocStreamSettings, settings);
}

void CDSLibBEDestStream::Reset()
{
    Lock lock(m_lock);
    ocStreamSettings.Clear();
    lStreamID = -1;
    bMixIntoVideoStream = false;
}

long CDSLibBEDestStream::GetStreamID()
{
    Lock lock(m_lock);
    return lStreamID;
}

CPSPropertyMap& CDSLibBEDestStream::ClassPropertyMap()
{
    typedef CDSLibBEDestStream C;
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBEDestStream", [](PSMapBuilder<C>& map) {
        map.Add("lStreamID", &C::lStreamID)
            .Add("ocStreamSettings", &C::ocStreamSettings)
            .Add("bMixIntoVideoStream", &C::bMixIntoVideoStream);
    });
    return map;
}
