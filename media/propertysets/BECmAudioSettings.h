// The audio part of an output's settings ("CDSLibBECmAudioSettings"): one
// encoder settings object per codec asked for, the active codec as the list's
// choice, direct stream copy and the volume level. Its list operations, from
// either list interface, act on the codec list.
#pragma once

#include "BEEncoderList.h"
#include "PSTemplProp.h"

class CDSLibBECmAudioSettings : public CPSDOM,
                                public CPSCommonPropertyHeader,
                                public CPSStaticListBaseImpl,
                                public CPSCommonPropertyDependencies,
                                public CBECmEncoderList
{
public:
    CDSLibBECmAudioSettings();
    CDSLibBECmAudioSettings(const CDSLibBECmAudioSettings&) = delete;
    // Under this object's lock: header, direct stream, copies of the source's
    // codecs appended with its choice, and the volume level.
    CDSLibBECmAudioSettings& operator=(CDSLibBECmAudioSettings& other);

    // Percent; 100 leaves the level as it is.
    CPSTemplProp<int> iVolumeLevel;

    CPSDOM* GetItem(long index) override { return CBECmEncoderList::GetItem(index); }
    long GetCount() override { return CBECmEncoderList::GetCount(); }
    long GetDefaultIndex() override { return CBECmEncoderList::GetDefaultIndex(); }
    long GetChoice() override { return CBECmEncoderList::GetChoice(); }
    HRESULT SetChoice(long index) override { return CBECmEncoderList::SetChoice(index); }
    HRESULT SetItemVisible(LPCSTR name, bool flag, long mode) override
    {
        return CBECmEncoderList::SetItemVisible(name, flag, mode);
    }
    HRESULT SetItemChangeable(LPCSTR name, bool flag, long mode) override
    {
        return CBECmEncoderList::SetItemChangeable(name, flag, mode);
    }
    CPSDOM* FindItem(LPCSTR name, long occurrence, long mode) override
    {
        return CBECmEncoderList::FindItem(name, occurrence, mode);
    }
    // Takes no lock of its own: the codec is created outside it.
    HRESULT SelectItem(LPCSTR name, long occurrence, long mode) override
    {
        return SelectOrCreate(name, occurrence, mode);
    }
    // The own child list holds the volume level.
    void FillItemList() override;

    // Shows the codecs that the container (a container format value) can hold
    // and hides the others; E_INVALIDARG for a container without a rule, which
    // shows every codec. The PCM settings are left as they are.
    HRESULT ShowEncodersForContainer(long containerFormat);
    // Makes the codec's settings (created when missing) visible and, with
    // select, the last item the choice. S_OK also when no object can be made.
    static HRESULT AddEncoder(CDSLibBECmAudioSettings& settings, LPCSTR className, bool select);

    std::string GetClassName() const override { return "CDSLibBECmAudioSettings"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    CPSStaticListBase* GetStaticList() override { return static_cast<CPSStaticListBaseImpl*>(this); }
    CPSCommonPropertyInfo* GetCommonInfo() override { return this; }
    long GetPropertyKind() override { return PS_KIND_ENCODER_LIST; }
    CPSCommonPropertyDependencies* GetDependencies() override { return this; }
    // Chooses the current choice again.
    HRESULT OnSelfChanged() override;

    static CPSPropertyMap& ClassPropertyMap();
};
