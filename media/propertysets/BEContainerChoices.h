// The choices that describe the form of an output file: container format,
// 3GPP variant, picture resize mode and image enhancement mode.
#pragma once

#include "PSEnumChoice.h"

// The written file's container formats, shared by the whole program. The
// persisted choice is the list index, which follows the value order (ASF is
// index 8).
enum BEContainerFormat : long {
    eCONTAINERFORMAT_AVI = 0,
    eCONTAINERFORMAT_WMV = 1,
    eCONTAINERFORMAT_MPEG1 = 2,
    eCONTAINERFORMAT_MPEG2 = 3,
    eCONTAINERFORMAT_MP4 = 4,
    eCONTAINERFORMAT_3GPP = 5,
    eCONTAINERFORMAT_PSP = 7,
    eCONTAINERFORMAT_NINTENDO = 8,
    eCONTAINERFORMAT_ASF = 9,
    eCONTAINERFORMAT_FLV = 10,
    eCONTAINERFORMAT_AUDIO_MP3 = 100,
    eCONTAINERFORMAT_AUDIO_MPA = 101,
    eCONTAINERFORMAT_AUDIO_OGG = 102,
    eCONTAINERFORMAT_AUDIO_WMA = 103,
    eCONTAINERFORMAT_AUDIO_WAVE = 104,
    eCONTAINERFORMAT_AUDIO_MP4 = 105,
};

class CPropContainerFormat : public CPSEnumChoiceOf<CPropContainerFormat>
{
public:
    static const PSChoiceDescription& Description();

    // The selected container; usedDefault as GetSelectedValue sets it.
    BEContainerFormat SelectedFormat(BOOL* usedDefault)
    {
        return static_cast<BEContainerFormat>(GetSelectedValue(usedDefault));
    }
};

// Never announces itself; "3GPP2" and "3GPP2 (au/KDDI)" share the value 4.
class CPropContainer3GPPSpecification : public CPSEnumChoiceOf<CPropContainer3GPPSpecification>
{
public:
    static const PSChoiceDescription& Description();
};

class CPropResizeMode : public CPSEnumChoiceOf<CPropResizeMode>
{
public:
    static const PSChoiceDescription& Description();
};

class CPropImageEnhanceMode : public CPSEnumChoiceOf<CPropImageEnhanceMode>
{
public:
    static const PSChoiceDescription& Description();
};
