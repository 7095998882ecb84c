// One stream of a job's output ("CDSLibBEDestStream"): which source stream
// feeds it and a copy of its encoder settings (video or audio settings),
// empty for a stream that is passed on or mixed.
#pragma once

#include "PSObjectContainer.h"

class CDSLibBEDestStream : public CPSDOM
{
public:
    CDSLibBEDestStream() = default;
    // Copies the stream id, the mix flag and a copy of the settings.
    CDSLibBEDestStream(CDSLibBEDestStream& other);
    CDSLibBEDestStream& operator=(const CDSLibBEDestStream&) = delete;

    // -1: any stream.
    long lStreamID = -1;
    CKOBPSObjectContainer ocStreamSettings;
    // For a sub-picture stream without settings: burn it into the video.
    bool bMixIntoVideoStream = false;

    // Holds a copy of the settings: E_POINTER for null, E_INVALIDARG for an
    // object without class name, E_OUTOFMEMORY when the copy fails.
    HRESULT SetStreamSettings(CPSDOM* settings);
    // No settings, any stream, not mixed.
    void Reset();
    long GetStreamID();

    std::string GetClassName() const override { return "CDSLibBEDestStream"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();

private:
    std::recursive_mutex m_lock;
};

// The copy of settings that a job or stream holds, with the results of
// SetStreamSettings.
HRESULT BEHoldSettingsCopy(CKOBPSObjectContainer& container, CPSDOM* settings);
